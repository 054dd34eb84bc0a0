// Reading skeleton files (our own JSON format, described in docs/anim.md) and the typed loader
// that lets the engine's resources load them by path: "Anim/Shaizi/shaizi" is the file
// Anim/Shaizi/shaizi.json under the resource root.
//
// A file is checked as a whole when it is read: every bone, slot, attachment, animation and key,
// the names they refer to, key order and the bounds of SkeletonData.h. Unknown fields are faults
// too, so a misspelt field does not pass unseen. The first fault found raises SkeletonDataError
// with one message that names the file and the place ("animations.point3.bones.die.rotate[2]")
// and says what was expected. Main thread only.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "anim/SkeletonData.h"
#include "engine/Resources.h"

namespace anim {

// Reads skeleton data from JSON text; label (the file) starts every message. Throws
// SkeletonDataError.
SkeletonData ParseSkeleton(std::string_view text, const std::string& label);
// Reads a skeleton file of at most kMaxSkeletonFileBytes. Throws SkeletonDataError.
SkeletonData ReadSkeletonFile(const std::filesystem::path& file);

// Makes SkeletonData loadable through resources (".json" files); registering twice is harmless.
// A faulty file then loads as null with the message of SkeletonDataError in LastError().
void RegisterSkeletonLoader(engine::Resources& resources);

}  // namespace anim
