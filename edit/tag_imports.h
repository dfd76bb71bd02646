// Tag menu items 5 and 6: tagging the entries that a file list or a
// VORLA-DUPS report names.
#ifndef VORLA_EDIT_TAG_IMPORTS_H_
#define VORLA_EDIT_TAG_IMPORTS_H_

#include <string_view>

#include "edit/editor_state.h"
#include "platform/file_system.h"

namespace vorla {

// One line of a file list: a full path and name tags that file in that
// path; a line without a backslash is a filespec for every path; a blank
// line tags nothing.
Failure tagFileListLine(Editor& editor, File& index, std::string_view line);
// One line of a VORLA-DUPS report: only a labelled line whose label is the
// edited index's file name (without drive and folder) tags anything, the
// file it names in its path.
Failure tagReportLine(Editor& editor, File& index, std::string_view line);

enum class ImportKind { kFileList, kDupsReport };
// Asks for the file's name and tags what each of its lines names.
Failure runImport(Editor& editor, File& index, ImportKind kind);

}  // namespace vorla

#endif  // VORLA_EDIT_TAG_IMPORTS_H_
