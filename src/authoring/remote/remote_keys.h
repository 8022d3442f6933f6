#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The remote configuration's source is partly written by a tool: the records
// of the plain keys, the live and default field of every key, its getter,
// the list of default records and the one key list that the start-up's
// routines walk. Each of those blocks stands between a pair of marker
// comments in the sources; the tool rewrites the text between the markers
// from a table of rows, one per key, and leaves the rest alone.

enum class VariableType {
    STRING = 0,
    INT = 1,
    FLOAT = 2,
    BOOL = 3,
    STRING_ARRAY = 4,
    INT_ARRAY = 5,
    FLOAT_ARRAY = 6
};

struct RemoteParam {
    VariableType variableType = VariableType::STRING;
    std::string paramName;
};

// One remote key. A custom class is written by hand (it carries comments or
// lives in a namespace); the tool then writes only its fields and getter.
struct RemoteRow {
    std::string className;
    // The key's name on the service; the class name when empty.
    std::string remoteKey;
    bool customClass = false;
    std::vector<RemoteParam> param;
};

// The table file: {"remoteRows": [{"className", "remoteKey", "customClass",
// "param": [{"variableType": 0..6, "paramName"}]}]}. None, with the reason on
// err, when it cannot be read or a row has no class name.
std::optional<std::vector<RemoteRow>> LoadRemoteRows(const std::filesystem::path& file, std::ostream& err);

// The C++ type of a field; empty for a value outside the enumeration.
std::string FieldTypeName(VariableType type);

// The text between the markers of one pair.
struct GeneratedBlock {
    std::string startMarker;
    std::string endMarker;
    std::string text;
};

// Every block the rows give, with the file (relative to the remote
// configuration's source folder) that holds its markers.
struct GeneratedFile {
    std::string relativePath;
    std::vector<GeneratedBlock> blocks;
};
std::vector<GeneratedFile> ReadandWriteFile(const std::vector<RemoteRow>& remoteRows);

namespace FileChanger {

// Replaces the text between each block's markers in the file at path and
// writes the file back (to a temporary name, then renamed over it). Writes
// "Executing finally block." to out after the read and after the write, and
// "Exception: <message>" when either fails or a marker pair is missing, in
// which case the file is left as it was. True when written.
bool WriteFile(const std::filesystem::path& path, const std::vector<GeneratedBlock>& blocks,
               std::ostream& out);

// Number of lines of a text file; 0 when it cannot be read.
long CountLinesInFile(const std::filesystem::path& path);

// Takes the second line of source and writes it as the second line of
// destination (its other lines kept, one added when it has none). False,
// with "Line does not exist in source.txt" on err, when source has fewer
// than two lines; false when either file cannot be read or written.
bool Main(const std::filesystem::path& source, const std::filesystem::path& destination, std::ostream& err);

} // namespace FileChanger

// Regenerates every block of the rows in the source folder (the one holding
// remote_records.h). True when every file was written.
bool RegenerateRemoteSources(const std::vector<RemoteRow>& remoteRows, const std::filesystem::path& sourceDir,
                             std::ostream& out);
