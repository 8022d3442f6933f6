/*
 * Turns the text of an input script into a list of actions, or into one error that names the line.
 * Each line loses its comment, is split into words and goes to the parser its first word selects.
 * Those parsers fill in a ScriptAction and return an error only on failure. Words remember where
 * they end, so text with spaces can be cut from the line itself instead of being rebuilt from
 * words. The first bad line stops the parse and discards the actions gathered so far.
 */
#include "engine/driver/input_script.h"

#include "engine/core/file_io.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace engine {
namespace {

// The text is a view into the script, which must outlive it; actions copy what they keep into
// strings.
struct Word {
    std::string_view text;
    std::size_t end = 0; // offset just past the word in its line
};

bool IsSpace(char c) {
    // Counting '\r' as space lets files with Windows line ends parse alike. '\n' cannot occur,
    // since lines are cut there.
    return c == ' ' || c == '\t' || c == '\r';
}

// The line up to its comment: a '#' that begins a word.
std::string_view StripComment(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        // A '#' inside a word stays, so a file name such as shot#1.png survives.
        if (line[i] == '#' && (i == 0 || IsSpace(line[i - 1]))) {
            return line.substr(0, i);
        }
    }
    return line;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// For "at +1 key Escape" the ends are 2, 5, 9 and 16.
std::vector<Word> SplitWords(std::string_view line) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (IsSpace(line[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < line.size() && !IsSpace(line[i])) {
            ++i;
        }
        words.push_back({line.substr(start, i - start), i});
    }
    return words;
}

std::optional<double> ParseNumber(std::string_view text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be a number, so "5s" fails. from_chars also accepts "inf" and "nan",
    // which the last test turns away.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// The parsers return this in an optional, where an empty optional means success.
struct LineError {
    std::string message;
};

// "2.5" or "+0.5": seconds, not negative.
std::optional<LineError> ParseTime(std::string_view text, ScriptAction& action) {
    action.isRelative = !text.empty() && text.front() == '+';
    // from_chars takes no leading '+', so the sign is cut off first. "+0.5" becomes 0.5 and
    // relative; "++1" still fails, and "+-1" is refused as negative.
    std::optional<double> value = ParseNumber(action.isRelative ? text.substr(1) : text);
    if (!value || *value < 0.0) {
        return LineError{fmt::format("'at' needs a time in seconds (S or +S, not negative), got '{}'", text)};
    }
    action.atSec = *value;
    return std::nullopt;
}

std::optional<LineError> ParseTimeout(std::string_view text, ScriptAction& action) {
    std::optional<double> value = ParseNumber(text);
    // Zero is refused here, unlike in ParseTime, where "+0" means at once.
    if (!value || *value <= 0.0) {
        return LineError{
            fmt::format("a wait's time-out must be a positive number of seconds, got '{}'", text)};
    }
    action.timeoutSec = *value;
    return std::nullopt;
}

std::optional<LineError> ParseTimed(std::string_view line, const std::vector<Word>& words,
                                    ScriptAction& action) {
    // This check also keeps the subtraction for argumentCount below from wrapping around.
    if (words.size() < 3) {
        return LineError{"expected 'at TIME ACTION ...'"};
    }
    if (std::optional<LineError> error = ParseTime(words[1].text, action)) {
        return error;
    }
    action.verb = std::string(words[2].text);
    const TimedVerb* verb = nullptr;
    for (const TimedVerb& candidate : TimedVerbs()) {
        // The table decides which words exist and what each takes, so a new verb of a known
        // argument kind needs no change in this function.
        if (candidate.word == words[2].text) {
            verb = &candidate;
        }
    }
    if (!verb) {
        std::string known;
        for (const TimedVerb& candidate : TimedVerbs()) {
            known += (known.empty() ? "" : ", ") + std::string(candidate.word);
        }
        return LineError{fmt::format("unknown action '{}' (known: {})", words[2].text, known)};
    }
    // Words 0 to 2 are "at", the time and the verb; arguments start at index 3.
    const std::size_t argumentCount = words.size() - 3;
    switch (verb->argument) {
    case ScriptAction::Argument::None:
        if (argumentCount != 0) {
            return LineError{fmt::format("'{}' takes nothing after it", verb->word)};
        }
        break;
    case ScriptAction::Argument::Point:
    case ScriptAction::Argument::PointAndSteps: {
        const bool hasSteps = verb->argument == ScriptAction::Argument::PointAndSteps;
        if (hasSteps) {
            // The count is checked before words[5] is read; X and Y are then handled together with
            // the plain point case.
            if (argumentCount != 3) {
                return LineError{
                    fmt::format("'{}' needs X Y STEPS (wheel steps, negative down a list)", verb->word)};
            }
            std::optional<double> steps = ParseNumber(words[5].text);
            if (!steps) {
                return LineError{
                    fmt::format("'{}' needs a number of steps, got '{}'", verb->word, words[5].text)};
            }
            action.steps = static_cast<float>(*steps);
        } else if (argumentCount != 2) {
            return LineError{fmt::format("'{}' needs X Y in the {}x{} reference canvas", verb->word,
                                         kReferenceWidth, kReferenceHeight)};
        }
        std::optional<double> x = ParseNumber(words[3].text);
        std::optional<double> y = ParseNumber(words[4].text);
        // Both edges are allowed: 1080 and 1920 pass, 1080.5 as X does not.
        if (!x || !y || *x < 0.0 || *x > kReferenceWidth || *y < 0.0 || *y > kReferenceHeight) {
            return LineError{fmt::format("'{}' needs X in 0..{} and Y in 0..{}, got '{} {}'", verb->word,
                                         kReferenceWidth, kReferenceHeight, words[3].text, words[4].text)};
        }
        action.point = Vector2(static_cast<float>(*x), static_cast<float>(*y));
        break;
    }
    case ScriptAction::Argument::Key:
        if (argumentCount != 1) {
            return LineError{fmt::format("'{}' needs one key name (Escape, Z, M, F11, ...)", verb->word)};
        }
        action.key = KeyCodeFromName(words[3].text);
        // None doubles as the answer for an unknown name, so it can never be a scripted key.
        if (action.key == KeyCode::None) {
            return LineError{fmt::format("unknown key '{}'", words[3].text)};
        }
        break;
    case ScriptAction::Argument::Text:
        // The rest of the line: object names and file names may hold spaces.
        action.text = std::string(Trim(line.substr(words[2].end)));
        if (action.text.empty()) {
            return LineError{fmt::format("'{}' needs a path", verb->word)};
        }
        break;
    }
    return std::nullopt;
}

// The screen name is a single word. Without a third word the action keeps its default time-out.
std::optional<LineError> ParseWaitScreen(const std::vector<Word>& words, ScriptAction& action) {
    action.kind = ScriptAction::Kind::WaitScreen;
    if (words.size() < 2 || words.size() > 3) {
        return LineError{"expected 'wait SCREEN [TIMEOUT]'"};
    }
    action.text = std::string(words[1].text);
    return words.size() == 3 ? ParseTimeout(words[2].text, action) : std::nullopt;
}

// wait-log TEXT [TIMEOUT], where TEXT is either "quoted" or the rest of the
// line; unquoted, a last word that is a number is the time-out.
std::optional<LineError> ParseWaitLog(std::string_view line, const std::vector<Word>& words,
                                      ScriptAction& action) {
    action.kind = ScriptAction::Kind::WaitLog;
    std::string_view rest = Trim(line.substr(words[0].end));
    if (rest.empty()) {
        return LineError{"expected 'wait-log TEXT [TIMEOUT]'"};
    }
    if (rest.front() == '"') {
        const std::size_t close = rest.find('"', 1);
        // A closing quote at index 1 means nothing stands between the quotes.
        if (close == std::string_view::npos || close == 1) {
            return LineError{"'wait-log' has an unclosed or empty quoted text"};
        }
        // For "Paused" 3 the closing quote is at index 7, so six characters are taken from index
        // 1, and the 3 remains as the time-out.
        action.text = std::string(rest.substr(1, close - 1));
        const std::string_view after = Trim(rest.substr(close + 1));
        if (after.empty()) {
            return std::nullopt;
        }
        if (after.find_first_of(" \t") != std::string_view::npos) {
            return LineError{fmt::format("'wait-log' takes one time-out after the text, got '{}'", after)};
        }
        return ParseTimeout(after, action);
    }
    // Three words are needed, so in "wait-log 3" the 3 is the text. "wait-log Score 0" is an
    // error, because its last word is a number and no valid time-out; quotes keep such a number in
    // the text.
    if (words.size() >= 3 && ParseNumber(words.back().text)) {
        // Takes everything from the end of the first word to the end of the last but one. In
        // "wait-log Level up 3" that is offsets 8 to 17, trimmed to "Level up".
        action.text =
            std::string(Trim(line.substr(words[0].end, words[words.size() - 2].end - words[0].end)));
        return ParseTimeout(words.back().text, action);
    }
    action.text = std::string(rest);
    return std::nullopt;
}

} // namespace

ScriptParseResult ParseInputScript(std::string_view text) {
    ScriptParseResult result;
    int lineNumber = 0;
    std::size_t start = 0;
    // The "<=" gives empty text, or text ending in a newline, one last empty line, which is
    // skipped. When no newline is left, start moves past the size and the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        // Counted before blank and comment lines are skipped, so the numbers match those in an
        // editor.
        ++lineNumber;
        const std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        const std::string_view line = StripComment(raw);
        const std::vector<Word> words = SplitWords(line);
        if (words.empty()) {
            continue;
        }
        ScriptAction action;
        action.line = lineNumber;
        std::optional<LineError> error;
        if (words[0].text == "at") {
            error = ParseTimed(line, words, action);
        } else if (words[0].text == "wait") {
            error = ParseWaitScreen(words, action);
        } else if (words[0].text == "wait-log") {
            error = ParseWaitLog(line, words, action);
        } else {
            error = LineError{fmt::format("expected 'at', 'wait' or 'wait-log', got '{}'", words[0].text)};
        }
        if (error) {
            // A caller never receives the first half of a broken script.
            result.actions.clear();
            result.errorLine = lineNumber;
            // Quotes the raw line, comment included, so it can be found as written.
            result.error = fmt::format("line {}: {} (in '{}')", lineNumber, error->message, Trim(raw));
            return result;
        }
        result.actions.push_back(std::move(action));
    }
    return result;
}

ScriptParseResult ReadInputScript(const std::string& path) {
    std::string error;
    const std::optional<std::string> text = ReadFileBytes(path, &error);
    if (!text) {
        ScriptParseResult result;
        // errorLine keeps its 0, which tells a failed read from a bad line, as those count from 1.
        result.error = fmt::format("cannot read '{}' ({})", path, error);
        return result;
    }
    return ParseInputScript(*text);
}

} // namespace engine
