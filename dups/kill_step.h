// Kill mode of VORLA-DUPS (/K): for a record of index 2 that matches a
// record of index 1, show both files with their sizes and delete index 2's
// copy, after a question or without one.
//
// A full file path comes from an index, which may come from anywhere, so
// it names a file only inside the folder that its drive maps to: a path
// without a mapped drive, with wildcards, or whose name holds a separator
// names no file (size -1, "unable to delete!"), and nothing is touched.
#ifndef VORLA_DUPS_KILL_STEP_H_
#define VORLA_DUPS_KILL_STEP_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "core/summary.h"
#include "platform/host.h"

namespace vorla {

// 0 and 1 ask for every duplicate, 2 only when the sizes differ, 3 never.
using KillMode = int;

// Path text and display name with every byte 0 to 32 and 127 removed:
// "C:\FILES\" and "FOO     .ZIP" give "C:\FILES\FOO.ZIP". A record that
// names no path has an empty path text.
std::string fullFilePath(std::string_view pathText, const PackedName& name);

// The host path of an existing regular file that a record names, or false.
bool killTarget(Host& host, std::string_view pathText, const PackedName& name,
                std::string* hostPath);
// Size of that file, -1 when it names none.
int64_t killTargetSize(Host& host, const std::string& hostPath, bool found);

enum class KillOutcome { kGoOn, kStop };  // kStop: Esc or end of input

KillOutcome killStep(Host& host, KillMode mode, std::string_view path1,
                     const FileEntry& record1, std::string_view path2,
                     const FileEntry& record2);

}  // namespace vorla

#endif  // VORLA_DUPS_KILL_STEP_H_
