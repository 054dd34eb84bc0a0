// The audio layer's share of a session (see Context.h).
#include "audio/Context.h"

#include "audio/Output.h"
#include "audio/Source.h"

namespace audio {

Context::Context() = default;

Context::Context(std::shared_ptr<Output> output) : output(std::move(output)) {}

Context::~Context() = default;

}  // namespace audio
