// Reading skeleton files: a well-formed file gives its bones, slots, attachments and animations;
// every kind of fault gives one message that names the file and the place.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "anim/SkeletonFile.h"

namespace anim {
namespace {

// A small skeleton: a root, a body under it, one slot with two attachments, one animation.
constexpr const char* kGood = R"({
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "x": 10, "y": -20, "rotation": 30, "scaleX": 2}
  ],
  "attachments": {
    "a": {"picture": "ui://Dice/a", "width": 100, "height": 50, "x": 1, "y": 2, "rotation": 90},
    "b": {"picture": "ui://Dice/b", "width": 10, "height": 10}
  },
  "slots": [{"name": "face", "bone": "body", "attachment": "a", "color": "#FF000080"}],
  "animations": {
    "spin": {
      "bones": {"body": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 360, "curve": "stepped"}],
                         "translate": [{"time": 0.25, "x": 5}]}},
      "slots": {"face": {"attachment": [{"time": 0, "name": "b"}, {"time": 0.4, "name": null}],
                         "color": [{"time": 0, "color": "#FFFFFF"}]}}
    },
    "held": {"duration": 2, "bones": {"root": {"scale": [{"time": 0, "x": 3}]}}}
  }
})";

// The file leaves out many optional fields, so this checks the defaults as well as the values
// read. Names are resolved while parsing: parents, bones and attachments come back as indices,
// with -1 for no attachment.
TEST(SkeletonFile, AWellFormedFileGivesItsBonesSlotsAttachmentsAndAnimations) {
  SkeletonData d = ParseSkeleton(kGood, "good.json");
  ASSERT_EQ(d.bones.size(), 2u);
  EXPECT_EQ(d.bones[1].parent, 0);
  EXPECT_FLOAT_EQ(d.bones[1].y, -20);
  EXPECT_FLOAT_EQ(d.bones[1].scaleX, 2);
  EXPECT_FLOAT_EQ(d.bones[1].scaleY, 1) << "an absent scale is 1";
  ASSERT_EQ(d.slots.size(), 1u);
  EXPECT_EQ(d.slots[0].bone, 1);
  EXPECT_EQ(d.slots[0].attachment, d.FindAttachment("a"));
  EXPECT_FLOAT_EQ(d.slots[0].color.r, 1);
  // The last two digits of the colour are its alpha: 80 in hexadecimal is 128 of 255.
  EXPECT_NEAR(d.slots[0].color.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(d.attachments[static_cast<std::size_t>(d.FindAttachment("a"))].picture, "ui://Dice/a");
  const AnimationData* spin = d.FindAnimation("spin");
  ASSERT_NE(spin, nullptr);
  // The timelines of "spin" end at 0.5, 0.25, 0.4 and 0, and the latest of them counts.
  EXPECT_FLOAT_EQ(spin->duration, 0.5f) << "the duration is the last key's time";
  ASSERT_EQ(spin->bones.size(), 1u);
  EXPECT_EQ(spin->bones[0].rotate[1].curve, Curve::Stepped);
  EXPECT_FLOAT_EQ(spin->bones[0].translate[0].value.y, 0) << "an absent offset is 0";
  EXPECT_EQ(spin->slots[0].attachment[1].value, -1) << "null shows no attachment";
  ASSERT_NE(d.FindAnimation("held"), nullptr);
  // The single key of "held" is at time 0, so its length comes from the duration field alone;
  // without that field the file would be refused as an animation that lasts no time.
  EXPECT_FLOAT_EQ(d.FindAnimation("held")->duration, 2);
  EXPECT_FLOAT_EQ(d.FindAnimation("held")->bones[0].scale[0].value.y, 1) << "an absent scale is 1";
  // An unknown name gives null here and does not throw.
  EXPECT_EQ(d.FindAnimation("none"), nullptr);
}

// One broken file and what its error must say. The label goes into the failure output, as the
// cases share one loop and the text alone would be hard to recognise.
struct Fault {
  const char* what;
  std::string text;
  const char* message;  // a part of the expected message
};

// Both arguments are raw JSON. The rest is pasted directly after the bones, so it has to begin
// with a comma: bones [] and rest , "slots": [] give {"bones": [], "slots": []}.
std::string Skeleton(const std::string& bones, const std::string& rest = "") {
  return R"({"bones": )" + bones + rest + "}";
}
// Wraps the body of an animation named "go" in a skeleton that is otherwise valid, with bone
// "root", slot "s" and attachment "a". A case that uses these names can then fail just for what
// its animation says.
std::string WithAnimation(const std::string& animation) {
  return Skeleton(R"([{"name": "root"}])",
                  R"(, "attachments": {"a": {"picture": "ui://P/a", "width": 1, "height": 1}},
                     "slots": [{"name": "s", "bone": "root"}],
                     "animations": {"go": )" +
                      animation + "}");
}

// Each text is kept valid apart from the fault it is about, since a single message comes back and
// a second fault could take its place.
TEST(SkeletonFile, EveryFaultIsOneMessageNamingTheFileAndThePlace) {
  // Serves as a bone name that is too long: 129 letters against the 128 named in the expected
  // message. The length is borrowed from the bone limit, so a lower kMaxBones would make this name
  // acceptable.
  const std::string many(kMaxBones + 1, 'x');
  std::string tooManyBones = "[";
  // The loop runs up to and including kMaxBones, which makes 129 bones, one too many. They are
  // named b0 to b128, all different, so that the duplicate name check has nothing to report.
  for (std::size_t i = 0; i <= kMaxBones; ++i)
    tooManyBones += (i ? "," : "") + std::string(R"({"name": "b)") + std::to_string(i) + "\"}";
  tooManyBones += "]";
  // The messages lead to the place by a path. An entry of a list is given by its index, followed
  // by its name once that is known: bones[0] when the name is missing, bones[1] 'r' when it was
  // read. Animations, attachments and timelines go by their key, as in
  // animations.go.bones.root.rotate[0]. The numbers 129 and 128 are written out, so a change of
  // the bone limit has to be made here too. In the huge number case, 1e300 is valid JSON but does
  // not fit a float.
  const std::vector<Fault> faults = {
      {"not JSON", "{\n  \"bones\": [", "not valid JSON: line 2"},
      {"nested too deep", std::string(1000, '[') + std::string(1000, ']'), "not valid JSON"},
      {"not an object", "[]", "expected an object, found array"},
      {"unknown top-level field", Skeleton(R"([{"name": "r"}])", R"(, "bonez": [])"),
       "unknown field 'bonez'"},
      {"no bones", "{}", "missing 'bones'"},
      {"empty bones", Skeleton("[]"), "bones: a skeleton needs at least one bone"},
      {"too many bones", Skeleton(tooManyBones), "bones: has 129 entries; at most 128"},
      {"bone without name", Skeleton(R"([{"x": 1}])"), "bones[0]: missing 'name'"},
      {"bone name too long", Skeleton(R"([{"name": ")" + many + R"("}])"), "longer than 128"},
      {"duplicate bone", Skeleton(R"([{"name": "r"}, {"name": "r"}])"),
       "bones[1] 'r': a second bone of this name"},
      {"parent after child", Skeleton(R"([{"name": "a", "parent": "b"}, {"name": "b"}])"),
       "bones[0] 'a': the parent 'b' is not a bone listed before this one"},
      {"misspelt bone field", Skeleton(R"([{"name": "r", "rotaton": 3}])"),
       "bones[0] 'r': unknown field 'rotaton'"},
      {"string number", Skeleton(R"([{"name": "r", "x": "3"}])"),
       "bones[0] 'r': 'x' must be a number, found string"},
      {"huge number", Skeleton(R"([{"name": "r", "x": 1e300}])"), "'x' is"},
      {"attachment without picture",
       Skeleton(R"([{"name": "r"}])", R"(, "attachments": {"a": {"width": 1, "height": 1}})"),
       "attachments.a: missing 'picture'"},
      {"attachment of no width",
       Skeleton(R"([{"name": "r"}])",
                R"(, "attachments": {"a": {"picture": "ui://P/a", "width": 0, "height": 1}})"),
       "attachments.a: 'width' must be above 0"},
      {"slot on unknown bone",
       Skeleton(R"([{"name": "r"}])", R"(, "slots": [{"name": "s", "bone": "q"}])"),
       "slots[0] 's': the bone 'q' is not in 'bones'"},
      {"slot with unknown attachment",
       Skeleton(R"([{"name": "r"}])",
                R"(, "slots": [{"name": "s", "bone": "r", "attachment": "z"}])"),
       "slots[0] 's'.attachment: no attachment 'z'"},
      {"bad colour",
       Skeleton(R"([{"name": "r"}])",
                R"(, "slots": [{"name": "s", "bone": "r", "color": "#12345"}])"),
       "slots[0] 's': 'color' must be a colour"},
      {"animation on unknown bone",
       WithAnimation(R"({"bones": {"q": {"rotate": [{"time": 1, "angle": 1}]}}})"),
       "animations.go.bones.q: no bone 'q'"},
      {"animation on unknown slot",
       WithAnimation(R"({"slots": {"q": {"color": [{"time": 1, "color": "#FFFFFF"}]}}})"),
       "animations.go.slots.q: no slot 'q'"},
      {"unknown timeline", WithAnimation(R"({"bones": {"root": {"shear": []}}})"),
       "animations.go.bones.root: unknown field 'shear'"},
      {"empty timeline", WithAnimation(R"({"bones": {"root": {"rotate": []}}})"),
       "animations.go.bones.root.rotate: a timeline needs at least one key"},
      {"key without time", WithAnimation(R"({"bones": {"root": {"rotate": [{"angle": 1}]}}})"),
       "animations.go.bones.root.rotate[0]: missing 'time'"},
      {"rotate key without angle",
       WithAnimation(R"({"bones": {"root": {"rotate": [{"time": 1}]}}})"),
       "animations.go.bones.root.rotate[0]: missing 'angle'"},
      {"negative time",
       WithAnimation(R"({"bones": {"root": {"rotate": [{"time": -1, "angle": 1}]}}})"),
       "rotate[0]: 'time' is -1"},
      {"keys out of order",
       WithAnimation(R"({"bones": {"root": {"translate": [{"time": 0.5}, {"time": 0.2}]}}})"),
       "animations.go.bones.root.translate[1]: 'time' 0.2 is not after the key before (0.5)"},
      {"unknown curve",
       WithAnimation(R"({"bones": {"root": {"scale": [{"time": 0.5, "curve": "bezier"}]}}})"),
       "scale[0]: 'curve' must be \"linear\" or \"stepped\""},
      {"unknown key field",
       WithAnimation(R"({"bones": {"root": {"scale": [{"time": 0.5, "z": 1}]}}})"),
       "scale[0]: unknown field 'z'"},
      {"attachment key of unknown attachment",
       WithAnimation(R"({"slots": {"s": {"attachment": [{"time": 0.5, "name": "zz"}]}}})"),
       "animations.go.slots.s.attachment[0].name: no attachment 'zz'"},
      {"attachment key without name",
       WithAnimation(R"({"slots": {"s": {"attachment": [{"time": 0.5}]}}})"),
       "animations.go.slots.s.attachment[0]: missing 'name'"},
      {"stepped attachment key",
       WithAnimation(
           R"({"slots": {"s": {"attachment": [{"time": 0.5, "name": "a", "curve": "stepped"}]}}})"),
       "unknown field 'curve'"},
      {"colour key without colour",
       WithAnimation(R"({"slots": {"s": {"color": [{"time": 0.5}]}}})"),
       "animations.go.slots.s.color[0]: missing 'color'"},
      {"animation of no time",
       WithAnimation(R"({"bones": {"root": {"rotate": [{"time": 0, "angle": 1}]}}})"),
       "animations.go: the animation lasts no time"},
      {"duration before the last key",
       WithAnimation(
           R"({"duration": 0.1, "bones": {"root": {"rotate": [{"time": 0.5, "angle": 1}]}}})"),
       "animations.go: 'duration' 0.1"},
  };
  for (const Fault& f : faults) {
    try {
      ParseSkeleton(f.text, "Anim/Test/broken.json");
      // Records the failure without leaving the loop, so one run reports every case that goes
      // wrong. An exception of another type is not caught here and ends the test as failed.
      ADD_FAILURE() << f.what << ": expected a SkeletonDataError, got none";
    } catch (const SkeletonDataError& e) {
      std::string m = e.what();
      // Searching backwards from position 0 can match at the very start or not at all, so this
      // checks that the message begins with the file's name.
      EXPECT_EQ(m.rfind("Anim/Test/broken.json: ", 0), 0u) << f.what << ": got " << m;
      // Just a part is compared, so the rest of the wording may change without touching the table.
      EXPECT_NE(m.find(f.message), std::string::npos)
          << f.what << ": expected a message with \"" << f.message << "\", got \"" << m << "\"";
    }
  }
}

// Runs the loader on real files in a directory of its own, laid out like a resource root with an
// "Anim" directory inside.
class SkeletonLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time apart, and the test's name
    // separates the tests within one process.
    root_ = std::filesystem::temp_directory_path() /
            ("rollgame-anim-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root_ / "Anim");
  }
  // Also runs after a failed ASSERT, which leaves just the test's body, so the directory is
  // removed then too.
  void TearDown() override { std::filesystem::remove_all(root_); }
  void Write(const std::string& name, const std::string& text) {
    // The stream is a temporary that is closed at the end of the statement, so the whole file is
    // on disk before a test loads it. Binary mode keeps the size equal to the text's, which the
    // size limit test relies on.
    std::ofstream(root_ / "Anim" / name, std::ios::binary) << text;
  }
  std::filesystem::path root_;
};

TEST_F(SkeletonLoaderTest, ResourcesLoadASkeletonByPathWithoutExtension) {
  Write("good.json", kGood);
  engine::Resources resources(root_);
  RegisterSkeletonLoader(resources);
  // The second registration is deliberate: repeating it must do no harm, and the load below must
  // still work.
  RegisterSkeletonLoader(resources);
  auto data = resources.Load<SkeletonData>("Anim/good");
  ASSERT_NE(data, nullptr) << resources.LastError();
  EXPECT_EQ(data->bones.size(), 2u);
  // Compares pointers, not contents: the same object has to come back.
  EXPECT_EQ(resources.Load<SkeletonData>("Anim/good"), data) << "a second load is the cached one";
}

TEST_F(SkeletonLoaderTest, ABrokenOrOversizedFileLoadsAsNullWithTheReason) {
  Write("broken.json", R"({"bones": [{"name": "a", "parent": "nobody"}]})");
  // One byte over the limit. Spaces alone are no valid JSON either, so the check for "larger than"
  // below shows that the size was the reason given.
  Write("big.json", std::string(kMaxSkeletonFileBytes + 1, ' '));
  engine::Resources resources(root_);
  RegisterSkeletonLoader(resources);
  EXPECT_EQ(resources.Load<SkeletonData>("Anim/broken"), nullptr);
  // The loader passes on the parser's message, with the file name directly before the place in the
  // file.
  EXPECT_NE(resources.LastError().find("broken.json: bones[0] 'a': the parent 'nobody'"),
            std::string::npos)
      << resources.LastError();
  EXPECT_EQ(resources.Load<SkeletonData>("Anim/big"), nullptr);
  EXPECT_NE(resources.LastError().find("larger than"), std::string::npos) << resources.LastError();
  // A file that does not exist also gives null and no exception; the wording of its reason is left
  // open here.
  EXPECT_EQ(resources.Load<SkeletonData>("Anim/missing"), nullptr);
}

}  // namespace
}  // namespace anim
