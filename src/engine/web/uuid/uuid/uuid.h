// The part of libuuid's interface that the game uses, for the browser build, where libuuid is not
// built: random (version 4) identifiers drawn from the browser's random source
// (crypto.getRandomValues, which the C library's getentropy reaches). The desktop links libuuid.
#pragma once

typedef unsigned char uuid_t[16];

// Fills id with a random identifier; stops the program when the browser has no random source.
void uuid_generate_random(uuid_t id);
// Writes id as 36 lower-case characters and a terminating zero.
void uuid_unparse_lower(const uuid_t id, char* out);
