// The names of the temporary files that a copy or a replacement writes beside
// its target before it takes the target's place, on every platform:
// '.pikorem-<process id>-<8 hex digits>.tmp'. The name is short whatever the
// target's name, so a target whose name is as long as the system allows still
// has room beside it for its temporary; the process id keeps processes apart,
// the random part the temporaries of one process, and the file is created
// exclusively, so a name taken all the same costs a fresh one.
#pragma once

#include <string>
#include <string_view>

namespace pikorem {

// A new temporary name for the process `process_id`, with a random part drawn
// afresh for each call.
std::string MakeTemporaryName(unsigned long process_id);

// True for the names MakeTemporaryName makes, of any process (a random part of
// more hex digits included). A name alone proves nothing: a source file may be
// named so, and one copied keeps its name.
bool IsTemporaryName(std::string_view name);

}  // namespace pikorem
