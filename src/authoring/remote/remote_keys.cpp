/*
 * Turns a JSON table of rows into C++ text and puts it between marker comments in existing source
 * files. LoadRemoteRows checks the table, ReadandWriteFile builds the text in memory, and
 * FileChanger::WriteFile swaps it in, with RegenerateRemoteSources driving the last two. The
 * marker lines themselves survive, so the same files can be generated again after the table
 * changes. Rows keep their table order in every block. The blocks refer to each other's names, so
 * the name helpers must be shared by the functions that emit them.
 */
#include "authoring/remote/remote_keys.h"

#include "engine/core/json_record.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

namespace {

constexpr int kColumnLimit = 110;

// Only the first letter changes: "DailyGift" becomes "dailyGift". The cast is needed because
// tolower is undefined for negative char values.
std::string LiveFieldName(const std::string& className) {
    std::string name = className;
    if (!name.empty()) {
        name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    }
    return name;
}

std::string KeyOf(const RemoteRow& row) {
    return row.remoteKey.empty() ? row.className : row.remoteKey;
}

// Only plain numbers and bools would start out indeterminate; strings and vectors construct
// themselves empty.
std::string Initialiser(VariableType type) {
    switch (type) {
    case VariableType::INT:
        return " = 0";
    case VariableType::FLOAT:
        return " = 0.0f";
    case VariableType::BOOL:
        return " = false";
    default:
        return "";
    }
}

// A row "Gift" with an int "count" yields the field "int count = 0;" and the visit "v("count",
// r.count);". Names are pasted in as they are, so both must be valid C++ identifiers.
std::string RecordClass(const RemoteRow& row) {
    std::string text = "struct " + row.className + " {\n";
    for (const RemoteParam& p : row.param) {
        text +=
            "    " + FieldTypeName(p.variableType) + " " + p.paramName + Initialiser(p.variableType) + ";\n";
    }
    text += "};\n\n";
    text += "template <class R, class V>\n";
    // The constraint is what keeps the visitors apart: without it each record would define the
    // same template again.
    text += "requires remote_records_detail::RecordOf<R, " + row.className + ">\n";
    text += "void VisitRemoteFields(R& r, V&& v) {\n";
    for (const RemoteParam& p : row.param) {
        text += "    v(\"" + p.paramName + "\", r." + p.paramName + ");\n";
    }
    text += "}\n";
    return text;
}

// "using RemoteRecord =" and the variant's types packed to the column limit,
// continued under the first type, as the formatter lays them out.
std::string RecordVariant(const std::vector<RemoteRow>& rows) {
    const std::string head = "    std::variant<";
    const std::string indent(head.size(), ' ');
    std::string text = "using RemoteRecord =\n";
    std::string line = head;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string item = rows[i].className + (i + 1 < rows.size() ? "," : ">;");
        // The 1 is the space before the item: a line of 100 characters takes an item of 9,
        // reaching 110, but not one of 10. A first item is never moved down, however long, so the
        // head does not stand alone.
        if (line != head && static_cast<int>(line.size() + 1 + item.size()) > kColumnLimit) {
            text += line + "\n";
            line = indent;
        }
        if (line != head && line != indent) {
            line += " ";
        }
        line += item;
    }
    return text + line + "\n";
}

// Nothing is put between the pieces, so each function passed in must end its own lines.
std::string Join(const std::vector<RemoteRow>& rows, std::string (*one)(const RemoteRow&)) {
    std::string text;
    for (const RemoteRow& row : rows) {
        text += one(row);
    }
    return text;
}

// Every row gets two members of its type, the live one and a twin ending in DF. Getter exposes
// only the first; KeyListEntry passes both on, so a change of naming here must be made there too.
std::string FieldPair(const RemoteRow& row) {
    const std::string live = LiveFieldName(row.className);
    return "    " + row.className + " " + live + ";\n    " + row.className + " " + live + "DF;\n";
}

std::string Getter(const RemoteRow& row) {
    return "    const " + row.className + "& Get" + row.className + "() const { return " +
           LiveFieldName(row.className) + "; }\n";
}

// A class "Gift" without a key of its own gives "f("Gift", gift, giftDF);".
std::string KeyListEntry(const RemoteRow& row) {
    const std::string live = LiveFieldName(row.className);
    return "    f(\"" + KeyOf(row) + "\", " + live + ", " + live + "DF);\n";
}

// The marker's name in a line such as "    //CreateClassStart" (the
// formatter may put a space after the slashes); empty for any other line.
std::string MarkerIn(const std::string& line) {
    // "  // CreateClassStart" followed by a carriage return still gives "CreateClassStart", so
    // files with Windows line ends match as well.
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line.compare(at, 2, "//") != 0) {
        return "";
    }
    at = line.find_first_not_of(' ', at + 2);
    const std::size_t end = line.find_last_not_of(" \t\r");
    // With only a tab after the slashes, at stands on the tab and end on the slash before it, so
    // end < at means there is no name.
    return at == std::string::npos || end < at ? "" : line.substr(at, end - at + 1);
}

// Binary mode keeps line ends as they are, which WriteFile needs to compare old and new text
// exactly.
std::optional<std::string> ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text goes to a neighbouring file that is then renamed over the target, so a failed write
// leaves the old contents in place.
bool WriteText(const std::filesystem::path& path, const std::string& text) {
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        // The inner block closes the stream before the rename, so the file is complete when it
        // takes its final name.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!(out << text) || !out.flush()) {
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

// A final newline adds no empty line: "a\nb\n" and "a\nb" both give two. A carriage return stays
// on its line, so callers that add "\n" back restore Windows line ends.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace

std::string FieldTypeName(VariableType type) {
    switch (type) {
    case VariableType::STRING:
        return "std::string";
    case VariableType::INT:
        return "int";
    case VariableType::FLOAT:
        return "float";
    case VariableType::BOOL:
        return "bool";
    case VariableType::STRING_ARRAY:
        return "std::vector<std::string>";
    case VariableType::INT_ARRAY:
        return "std::vector<int>";
    case VariableType::FLOAT_ARRAY:
        return "std::vector<float>";
    }
    return "";
}

// It is all or nothing: one bad row rejects the table, so sources are not generated from part of
// it. className, variableType and paramName are required, and at() throws without them; remoteKey,
// customClass and param may be left out.
std::optional<std::vector<RemoteRow>> LoadRemoteRows(const std::filesystem::path& file, std::ostream& err) {
    const std::optional<std::string> text = ReadText(file);
    if (!text) {
        err << "remote-keys: cannot read the table '" << file.string() << "'\n";
        return std::nullopt;
    }
    std::string parseError;
    const std::optional<nlohmann::json> parsed = engine::ParseJsonText(*text, &parseError);
    if (!parsed) {
        err << "remote-keys: the table '" << file.string() << "' is " << parseError << "\n";
        return std::nullopt;
    }
    try {
        const nlohmann::json& table = *parsed;
        std::vector<RemoteRow> rows;
        for (const nlohmann::json& entry : table.at("remoteRows")) {
            RemoteRow row;
            row.className = entry.at("className").get<std::string>();
            row.remoteKey = entry.value("remoteKey", "");
            row.customClass = entry.value("customClass", false);
            for (const nlohmann::json& p : entry.value("param", nlohmann::json::array())) {
                const nlohmann::json& type = p.at("variableType");
                // The order matters: the type and size checks make get<int> valid, and the range
                // check makes the enum cast below valid. The upper bound relies on FLOAT_ARRAY
                // being the last enumerator.
                if (!type.is_number() || !engine::NumberFits<int>(type) || type.get<int>() < 0 ||
                    type.get<int>() > static_cast<int>(VariableType::FLOAT_ARRAY)) {
                    err << "remote-keys: a parameter of '" << file.string() << "' has variableType "
                        << type.dump() << ", which names no type\n";
                    return std::nullopt;
                }
                row.param.push_back(RemoteParam{static_cast<VariableType>(type.get<int>()),
                                                p.at("paramName").get<std::string>()});
            }
            if (row.className.empty()) {
                err << "remote-keys: a row of '" << file.string() << "' has no class name\n";
                return std::nullopt;
            }
            rows.push_back(std::move(row));
        }
        return rows;
    } catch (const nlohmann::json::exception& e) {
        err << "remote-keys: the table '" << file.string() << "' does not parse: " << e.what() << "\n";
        return std::nullopt;
    }
}

// Touches no file itself; it only pairs each text with the markers it belongs between.
std::vector<GeneratedFile> ReadandWriteFile(const std::vector<RemoteRow>& remoteRows) {
    std::string classes;
    for (const RemoteRow& row : remoteRows) {
        // A custom class gets no generated struct or visitor but still appears in the variant,
        // members, getters and key list, so its definition has to be written by hand.
        if (!row.customClass) {
            if (!classes.empty()) {
                classes += "\n";
            }
            classes += RecordClass(row);
        }
    }
    return {
        {"remote_records.h", {{"CreateClassStart", "CreateClassEnd", classes}}},
        {"firebase_remote.h",
         {{"updateonvalidatestart", "updateonvalidateend", RecordVariant(remoteRows)},
          {"initdefaultstart", "initdefaultend", Join(remoteRows, Getter)},
          {"CreateClassContructorStart", "CreateClassContructorEnd", Join(remoteRows, FieldPair)}}},
        {"firebase_remote.cpp", {{"getremotedatastart", "getremotedataend", Join(remoteRows, KeyListEntry)}}},
    };
}

namespace FileChanger {

// All blocks are applied to the lines in memory and written once at the end, so a missing marker
// pair in any of them leaves the file untouched.
bool WriteFile(const std::filesystem::path& path, const std::vector<GeneratedBlock>& blocks,
               std::ostream& out) {
    const std::optional<std::string> text = ReadText(path);
    out << "Executing finally block.\n";
    if (!text) {
        out << "Exception: cannot read '" << path.string() << "'\n";
        return false;
    }
    std::vector<std::string> lines = SplitLines(*text);
    for (const GeneratedBlock& block : blocks) {
        // lines.size() stands for "not found". The search starts over for each block because the
        // one before may have shifted the lines.
        std::size_t start = lines.size();
        std::size_t end = lines.size();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string marker = MarkerIn(lines[i]);
            // The first start marker counts, and an end marker is accepted only after it.
            if (marker == block.startMarker && start == lines.size()) {
                start = i;
            } else if (marker == block.endMarker && start < lines.size()) {
                end = i;
                break;
            }
        }
        // end is set only once start is known, so this one test covers both markers.
        if (end == lines.size()) {
            out << "Exception: no marker pair " << block.startMarker << " / " << block.endMarker << " in '"
                << path.string() << "'\n";
            return false;
        }
        std::vector<std::string> generated = SplitLines(block.text);
        // With markers at 3 and 7 this removes 4 to 6, and the new lines go in at 4, leaving both
        // markers in place.
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(start) + 1,
                    lines.begin() + static_cast<std::ptrdiff_t>(end));
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(start) + 1, generated.begin(),
                     generated.end());
    }
    std::string written;
    for (const std::string& line : lines) {
        written += line + "\n";
    }
    // Identical text is not written, which keeps the file's modification time and spares a
    // rebuild.
    const bool isWritten = written == *text || WriteText(path, written);
    out << "Executing finally block.\n";
    if (!isWritten) {
        out << "Exception: cannot write '" << path.string() << "'\n";
    }
    return isWritten;
}

// An unreadable file counts 0 lines, the same as an empty one.
long CountLinesInFile(const std::filesystem::path& path) {
    const std::optional<std::string> text = ReadText(path);
    return text ? static_cast<long>(SplitLines(*text).size()) : 0;
}

// Copies the second line of source over the second line of destination and keeps the others. A
// destination that cannot be read is treated as empty and padded, giving a blank line and then the
// copied one.
bool Main(const std::filesystem::path& source, const std::filesystem::path& destination, std::ostream& err) {
    const std::optional<std::string> text = ReadText(source);
    if (!text) {
        err << "cannot read '" << source.string() << "'\n";
        return false;
    }
    const std::vector<std::string> sourceLines = SplitLines(*text);
    if (sourceLines.size() < 2) {
        err << "Line does not exist in source.txt\n";
        return false;
    }
    std::vector<std::string> lines = SplitLines(ReadText(destination).value_or(""));
    while (lines.size() < 2) {
        lines.emplace_back();
    }
    lines[1] = sourceLines[1];
    std::string written;
    for (const std::string& line : lines) {
        written += line + "\n";
    }
    if (!WriteText(destination, written)) {
        err << "cannot write '" << destination.string() << "'\n";
        return false;
    }
    return true;
}

} // namespace FileChanger

// Files are handled one at a time, so those already written stay changed when a later one fails
// and the result is false.
bool RegenerateRemoteSources(const std::vector<RemoteRow>& remoteRows, const std::filesystem::path& sourceDir,
                             std::ostream& out) {
    bool isAllWritten = true;
    for (const GeneratedFile& file : ReadandWriteFile(remoteRows)) {
        // The call stands before && so that it still runs after an earlier failure; the other way
        // round, the first failure would skip the remaining files.
        isAllWritten =
            FileChanger::WriteFile(sourceDir / file.relativePath, file.blocks, out) && isAllWritten;
    }
    return isAllWritten;
}
