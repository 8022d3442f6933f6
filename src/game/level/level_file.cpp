/*
 * Turns level JSON into LevelData and back, and checks that a level can be played. Reading has two
 * passes: ParseLevel checks keys and types, then FindLevelFaults checks the values against each
 * other, and ReadLevelFile gives a level only when both pass. PrefetchLevelResource starts such a
 * reading on another thread, and LoadLevelResource takes its result or reads the file itself. The
 * map of started readings has no lock, so prefetch, load and reset must be called from one thread;
 * the workers do not use the map.
 */
#include "game/level/level_file.h"

#include "engine/core/file_io.h"
#include "engine/core/json_record.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"

#include "game/lifetime/game_lifetime.h"

#include <fmt/format.h>

#include <cmath>
#include <cstddef>
#include <future>
#include <map>
#include <system_error>

namespace {

constexpr const char* kFormatName = "ringstep-level";
// No song runs an hour; a later time is a broken number, and would overflow the path index.
constexpr float kMaxStepTimeSec = 3600.0f;

// Thrown only inside this file, to unwind a parse at its first fault.
struct ParseFault {
    std::string message;
};

// Control never comes back from here, so the code after a check can use the checked value at once.
// ParseLevel catches the fault.
[[noreturn]] void Fail(std::string message) {
    throw ParseFault{std::move(message)};
}

// The text in where names the holder of the key, as in "step 3 has no 'position'". The result
// refers into object, which must outlive it.
const nlohmann::json& Member(const nlohmann::json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) {
        Fail(fmt::format("{} has no '{}'", where, key));
    }
    return *it;
}

float ToFloat(const nlohmann::json& value, const std::string& where) {
    if (!value.is_number()) {
        Fail(fmt::format("{} is not a number", where));
    }
    // The test runs on the narrowed value, since a number such as 1e300 is finite as a double but
    // not as a float.
    const float number = static_cast<float>(value.get<double>());
    if (!std::isfinite(number)) {
        Fail(fmt::format("{} is not a finite number", where));
    }
    return number;
}

int ToInt(const nlohmann::json& value, const std::string& where) {
    // This goes by how the number is written: 2.0 is stored as a floating-point value and refused,
    // while 2 passes.
    if (!value.is_number_integer()) {
        Fail(fmt::format("{} is not a whole number", where));
    }
    // get<int> does not check the range itself, so a number such as 3000000000 has to be stopped
    // before it.
    if (!engine::NumberFits<int>(value)) {
        Fail(fmt::format("{} is out of range", where));
    }
    return value.get<int>();
}

bool ToBool(const nlohmann::json& value, const std::string& where) {
    if (!value.is_boolean()) {
        Fail(fmt::format("{} is not true or false", where));
    }
    return value.get<bool>();
}

std::string ToString(const nlohmann::json& value, const std::string& where) {
    if (!value.is_string()) {
        Fail(fmt::format("{} is not a text", where));
    }
    return value.get<std::string>();
}

// The three components share one name, so a fault tells which vector is wrong but not which axis.
engine::Vector3 ToVector3(const nlohmann::json& value, const std::string& where) {
    if (!value.is_array() || value.size() != 3) {
        Fail(fmt::format("{} is not three numbers", where));
    }
    return {ToFloat(value[0], where), ToFloat(value[1], where), ToFloat(value[2], where)};
}

const nlohmann::json& ArrayMember(const nlohmann::json& object, const char* key, const std::string& where) {
    const nlohmann::json& value = Member(object, key, where);
    if (!value.is_array()) {
        Fail(fmt::format("'{}' is not a list", key));
    }
    return value;
}

// Copies the fields with their types checked and stops at the first fault. Values that are well
// formed but do not fit together, such as a tube that names a step past the end, pass here and are
// left to FindLevelFaults.
LevelData ParseOrThrow(const nlohmann::json& json) {
    if (!json.is_object()) {
        Fail("the file is not a JSON object");
    }
    const std::string top = "the level";
    // Format and version are tested before the other fields, so a file of another kind is refused
    // as such and not for some missing key.
    if (ToString(Member(json, "format", top), "'format'") != kFormatName) {
        Fail(fmt::format("'format' is not '{}'", kFormatName));
    }
    const int version = ToInt(Member(json, "version", top), "'version'");
    if (version != kLevelFormatVersion) {
        Fail(fmt::format("version {} is not the supported version {}", version, kLevelFormatVersion));
    }

    LevelData level;
    level.name = ToString(Member(json, "name", top), "'name'");
    level.fixedStep = ToFloat(Member(json, "fixedStep", top), "'fixedStep'");
    level.audioClip = ToString(Member(json, "audioClip", top), "'audioClip'");
    const std::string mode = ToString(Member(json, "typeMode", top), "'typeMode'");
    // The match is exact, so "dark" is refused rather than falling back to a default mode.
    if (mode == "Dark") {
        level.typeMode = LevelMode::Dark;
    } else if (mode == "Light") {
        level.typeMode = LevelMode::Light;
    } else {
        Fail(fmt::format("'typeMode' '{}' is neither 'Dark' nor 'Light'", mode));
    }
    level.customLevel = ToBool(Member(json, "customLevel", top), "'customLevel'");
    level.isInHome = ToBool(Member(json, "isInHome", top), "'isInHome'");
    level.idNodeEnd = ToInt(Member(json, "idNodeEnd", top), "'idNodeEnd'");
    level.ofsetMusic = ToFloat(Member(json, "ofsetMusic", top), "'ofsetMusic'");
    level.ofsetBall = ToFloat(Member(json, "ofsetBall", top), "'ofsetBall'");
    level.gravity = ToVector3(Member(json, "gravity", top), "'gravity'");

    // Times and steps are separate lists in the file. Their lengths are not compared here;
    // FindLevelFaults does that before it pairs them by index.
    const nlohmann::json& times = ArrayMember(json, "listTimeStep", top);
    for (std::size_t i = 0; i < times.size(); ++i) {
        level.listTimeStep.push_back(ToFloat(times[i], fmt::format("time of step {}", i)));
    }
    const nlohmann::json& steps = ArrayMember(json, "steps", top);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const std::string where = fmt::format("step {}", i);
        if (!steps[i].is_object()) {
            Fail(fmt::format("{} is not an object", where));
        }
        LevelStep step;
        step.position = ToVector3(Member(steps[i], "position", where), where + " position");
        step.rotation = ToVector3(Member(steps[i], "rotation", where), where + " rotation");
        step.tapPoint = ToVector3(Member(steps[i], "tapPoint", where), where + " tap point");
        step.circlePoint = ToBool(Member(steps[i], "circlePoint", where), where + " circlePoint");
        level.steps.push_back(step);
    }
    const nlohmann::json& line = ArrayMember(json, "line", top);
    // The path holds 50 points per second, so a two-minute level has about 6000; reserving avoids
    // repeated regrowth.
    level.line.reserve(line.size());
    for (std::size_t k = 0; k < line.size(); ++k) {
        level.line.push_back(ToVector3(line[k], fmt::format("path point {}", k)));
    }
    const nlohmann::json& tubes = ArrayMember(json, "tubes", top);
    for (std::size_t i = 0; i < tubes.size(); ++i) {
        const std::string where = fmt::format("tube {}", i);
        if (!tubes[i].is_object()) {
            Fail(fmt::format("{} is not an object", where));
        }
        LevelTube tube;
        tube.fromStep = ToInt(Member(tubes[i], "fromStep", where), where + " fromStep");
        tube.toStep = ToInt(Member(tubes[i], "toStep", where), where + " toStep");
        tube.rotationCorrect = ToInt(Member(tubes[i], "rotationCorrect", where), where + " rotationCorrect");
        const nlohmann::json& points = ArrayMember(tubes[i], "points", where);
        for (std::size_t k = 0; k < points.size(); ++k) {
            tube.points.push_back(ToVector3(points[k], fmt::format("{} point {}", where, k)));
        }
        level.tubes.push_back(std::move(tube));
    }
    const nlohmann::json& triggers = ArrayMember(json, "triggers", top);
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        const std::string where = fmt::format("trigger {}", i);
        if (!triggers[i].is_object()) {
            Fail(fmt::format("{} is not an object", where));
        }
        LevelTrigger trigger;
        trigger.tag = ToString(Member(triggers[i], "tag", where), where + " tag");
        trigger.position = ToVector3(Member(triggers[i], "position", where), where + " position");
        trigger.size = ToVector3(Member(triggers[i], "size", where), where + " size");
        level.triggers.push_back(std::move(trigger));
    }
    return level;
}

// The position is the box's centre and the faces count as inside: a box at x 10 with size 4 covers
// 8 to 12. The box is aligned to the axes, as a trigger has no rotation.
bool Inside(const LevelTrigger& box, const engine::Vector3& point) {
    return std::fabs(point.x - box.position.x) <= box.size.x * 0.5f &&
           std::fabs(point.y - box.position.y) <= box.size.y * 0.5f &&
           std::fabs(point.z - box.position.z) <= box.size.z * 0.5f;
}

// First path point at or after firstPoint inside the box, or -1.
long FirstPointInside(const LevelData& level, const LevelTrigger& box, std::size_t firstPoint) {
    // Only the sampled points are tested, not the stretches between them. A firstPoint past the
    // end skips the loop and gives -1.
    for (std::size_t k = firstPoint; k < level.line.size(); ++k) {
        if (Inside(box, level.line[k])) {
            return static_cast<long>(k);
        }
    }
    return -1;
}

// Adds at most one fault, as it returns after the first. It needs lastStepPoint to be a valid
// index into the path, which FindLevelFaults has checked before the call.
void CheckFinishTriggers(const LevelData& level, std::size_t lastStepPoint,
                         std::vector<std::string>& faults) {
    const LevelTrigger* beforeFinish = nullptr;
    const LevelTrigger* finish = nullptr;
    for (const LevelTrigger& trigger : level.triggers) {
        // The slot is the address of the local pointer that belongs to the tag, so the duplicate
        // test and the assignment below serve both tags. "Question" triggers get no slot and are
        // skipped.
        const LevelTrigger** slot = trigger.tag == "BeforeFinish" ? &beforeFinish
                                    : trigger.tag == "Finish"     ? &finish
                                                                  : nullptr;
        if (slot == nullptr) {
            continue;
        }
        if (*slot != nullptr) {
            faults.push_back(fmt::format("more than one '{}' trigger", trigger.tag));
            return;
        }
        *slot = &trigger;
    }
    if (beforeFinish == nullptr || finish == nullptr) {
        faults.push_back("the level needs one 'BeforeFinish' and one 'Finish' trigger");
        return;
    }
    // The ball flies free after the last step: its path there must arm the
    // finish before it reaches it, or the play can never end.
    const long armed = FirstPointInside(level, *beforeFinish, lastStepPoint + 1);
    if (armed < 0) {
        faults.push_back("the ball's flight after the last step never enters the 'BeforeFinish' trigger");
        return;
    }
    // The finish has to come strictly after the arming point. If point 510 arms it, the search
    // starts at 511, and a 'Finish' box that already holds point 510 is refused even when later
    // points lie in it too.
    if (Inside(*finish, level.line[static_cast<std::size_t>(armed)]) ||
        FirstPointInside(level, *finish, static_cast<std::size_t>(armed) + 1) < 0) {
        faults.push_back(
            "the ball's flight does not reach the 'Finish' trigger after the 'BeforeFinish' one");
    }
}

int MarkedCount(const LevelData& level) {
    int marked = 0;
    for (const LevelStep& step : level.steps) {
        marked += step.circlePoint ? 1 : 0;
    }
    return marked;
}

// Four decimals are far below what the eye or the tap window can tell, and
// keep the files a third of the size of full float text.
double Rounded(float value) {
    // The work is done in double so the written text stays short: 0.02f is really about
    // 0.0199999996, which times 10000 rounds to 200 and comes back as 0.02.
    return std::round(static_cast<double>(value) * 1e4) / 1e4;
}

nlohmann::json Vector3Json(const engine::Vector3& value) {
    return nlohmann::json::array({Rounded(value.x), Rounded(value.y), Rounded(value.z)});
}

} // namespace

// Turns a thrown fault into an empty result plus its text. The fault string is optional and stays
// untouched when the parse succeeds.
std::optional<LevelData> ParseLevel(const nlohmann::json& json, std::string* fault) {
    try {
        return ParseOrThrow(json);
    } catch (const ParseFault& parseFault) {
        if (fault != nullptr) {
            *fault = parseFault.message;
        }
    } catch (const nlohmann::json::exception& error) {
        // The helpers test types before they convert, so this takes whatever the JSON library
        // still throws by itself.
        if (fault != nullptr) {
            *fault = error.what();
        }
    }
    return std::nullopt;
}

// An empty result means the level can be played. Faults that do not affect later checks are
// gathered, while one that would make a later index or division wrong returns at once, so the
// order of the checks matters.
std::vector<std::string> FindLevelFaults(const LevelData& level) {
    std::vector<std::string> faults;
    // The small slack allows for float rounding. Passing this also rules out a zero step, by which
    // the times are divided further down.
    if (std::fabs(level.fixedStep - kLevelFixedStep) > 1e-6f) {
        faults.push_back(fmt::format("the path is sampled every {} s, the game steps every {} s",
                                     level.fixedStep, kLevelFixedStep));
        return faults;
    }
    // The clip is looked up under the resource folder: a path that climbs out of it is refused.
    if (level.audioClip.empty() || level.audioClip.front() == '/' ||
        level.audioClip.find("..") != std::string::npos || level.audioClip.find('\\') != std::string::npos) {
        faults.push_back(fmt::format("'audioClip' '{}' is not a resource path", level.audioClip));
    }
    if (level.ofsetMusic < 0.0f || level.ofsetBall < 0.0f) {
        faults.push_back("'ofsetMusic' and 'ofsetBall' must not be negative");
    }
    const std::size_t count = level.listTimeStep.size();
    if (count == 0) {
        faults.push_back("the level has no steps");
        return faults;
    }
    // From here on one index can serve both lists.
    if (level.steps.size() != count) {
        faults.push_back(fmt::format("{} step times but {} steps", count, level.steps.size()));
        return faults;
    }
    // With the ascending order checked next, a first time of zero or more means that no time is
    // negative, so no path index is either.
    if (level.listTimeStep[0] < 0.0f) {
        faults.push_back("step 0 has a negative time");
        return faults;
    }
    for (std::size_t i = 1; i < count; ++i) {
        // Equal times are refused as well, since each step must come strictly after the one
        // before.
        if (!(level.listTimeStep[i] > level.listTimeStep[i - 1])) {
            faults.push_back(fmt::format("step {} at {} s does not come after step {} at {} s", i,
                                         level.listTimeStep[i], i - 1, level.listTimeStep[i - 1]));
            return faults;
        }
    }

    // The times ascend, so testing the last one covers them all. At 3600 s the index is 3600 /
    // 0.02 = 180000.
    if (level.listTimeStep.back() > kMaxStepTimeSec) {
        faults.push_back(fmt::format("the last step at {} s is later than {} s", level.listTimeStep.back(),
                                     kMaxStepTimeSec));
        return faults;
    }

    // The play reads point index and index + 1 at the clock's time, so the
    // path must hold one point past the last step's.
    const float lastTime = level.listTimeStep.back();
    // Rounding matters because a quotient a hair below a whole number would be cut to the point
    // before. A last step at 3.1 s gives point 155, so the path must hold points 0 to 156, which
    // is 157 entries.
    const std::size_t lastStepPoint = static_cast<std::size_t>(std::lround(lastTime / level.fixedStep));
    if (level.line.size() < lastStepPoint + 2) {
        faults.push_back(
            fmt::format("the path has {} points and ends at {:.2f} s, before the last step at {} s",
                        level.line.size(), level.line.size() * level.fixedStep, lastTime));
        return faults;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // No time is later than the last one, so this index is at most lastStepPoint and lies
        // inside the path.
        const std::size_t point =
            static_cast<std::size_t>(std::lround(level.listTimeStep[i] / level.fixedStep));
        const float miss = engine::Vector3::Distance(level.line[point], level.steps[i].tapPoint);
        if (miss > kTapPointTolerance) {
            faults.push_back(fmt::format("the path misses step {}'s tap point by {:.3f} at {} s", i, miss,
                                         level.listTimeStep[i]));
            return faults;
        }
    }

    for (std::size_t i = 0; i < level.tubes.size(); ++i) {
        const LevelTube& tube = level.tubes[i];
        // The three tests together keep both ends in range: fromStep is at least 0, toStep is
        // below count, and fromStep is below toStep. With 10 steps, 8 to 9 passes while 9 to 9 and
        // 9 to 10 are refused.
        if (tube.fromStep < 0 || tube.toStep >= static_cast<int>(count) || tube.fromStep >= tube.toStep) {
            faults.push_back(
                fmt::format("tube {} runs from step {} to step {}, outside steps 0 to {} or backwards", i,
                            tube.fromStep, tube.toStep, count - 1));
        } else if (tube.points.size() < 2) {
            faults.push_back(fmt::format("tube {} has fewer than two points", i));
        }
    }

    for (std::size_t i = 0; i < level.triggers.size(); ++i) {
        const LevelTrigger& trigger = level.triggers[i];
        if (trigger.tag != "Question" && trigger.tag != "BeforeFinish" && trigger.tag != "Finish") {
            faults.push_back(fmt::format("trigger {} has the unknown tag '{}'", i, trigger.tag));
        }
        // Inside compares against half of each size, so a box that is flat on one axis would hold
        // hardly any sampled point.
        if (!(trigger.size.x > 0.0f && trigger.size.y > 0.0f && trigger.size.z > 0.0f)) {
            faults.push_back(fmt::format("trigger {} has an empty size", i));
        }
    }
    // Anything gathered so far ends the check here, because the finish search below relies on
    // triggers with known tags and real sizes.
    if (!faults.empty()) {
        return faults;
    }

    if (level.customLevel && MarkedCount(level) == 0) {
        faults.push_back("a custom level needs at least one step marked 'circlePoint'");
    }
    // A home level is not asked for finish triggers. Its idNodeEnd runs from 1 to count, so with
    // 10 steps 10 is accepted, while the default 0 is refused.
    if (level.isInHome) {
        if (level.idNodeEnd < 1 || level.idNodeEnd > static_cast<int>(count)) {
            faults.push_back(
                fmt::format("the home demo restarts at step {}, outside 1 to {}", level.idNodeEnd, count));
        }
    } else {
        CheckFinishTriggers(level, lastStepPoint, faults);
    }
    return faults;
}

// Writes every key that ParseOrThrow demands, so a new field has to be added to both. The level is
// not checked here. Rounding can shift a number by up to 0.00005, far less than the tap point
// tolerance of 0.05.
nlohmann::json LevelToJson(const LevelData& level) {
    nlohmann::json json = nlohmann::json::object();
    json["format"] = kFormatName;
    json["version"] = kLevelFormatVersion;
    json["name"] = level.name;
    json["fixedStep"] = Rounded(level.fixedStep);
    json["audioClip"] = level.audioClip;
    json["typeMode"] = level.typeMode == LevelMode::Dark ? "Dark" : "Light";
    json["customLevel"] = level.customLevel;
    json["isInHome"] = level.isInHome;
    json["idNodeEnd"] = level.idNodeEnd;
    json["ofsetMusic"] = Rounded(level.ofsetMusic);
    json["ofsetBall"] = Rounded(level.ofsetBall);
    json["gravity"] = Vector3Json(level.gravity);
    nlohmann::json times = nlohmann::json::array();
    for (float time : level.listTimeStep) {
        times.push_back(Rounded(time));
    }
    json["listTimeStep"] = std::move(times);
    nlohmann::json steps = nlohmann::json::array();
    for (const LevelStep& step : level.steps) {
        // Each inner pair starts with a string, which makes the JSON library build an object here
        // and not a list.
        steps.push_back({{"position", Vector3Json(step.position)},
                         {"rotation", Vector3Json(step.rotation)},
                         {"tapPoint", Vector3Json(step.tapPoint)},
                         {"circlePoint", step.circlePoint}});
    }
    json["steps"] = std::move(steps);
    nlohmann::json tubes = nlohmann::json::array();
    for (const LevelTube& tube : level.tubes) {
        nlohmann::json points = nlohmann::json::array();
        for (const engine::Vector3& point : tube.points) {
            points.push_back(Vector3Json(point));
        }
        tubes.push_back({{"fromStep", tube.fromStep},
                         {"toStep", tube.toStep},
                         {"rotationCorrect", tube.rotationCorrect},
                         {"points", std::move(points)}});
    }
    json["tubes"] = std::move(tubes);
    nlohmann::json triggers = nlohmann::json::array();
    for (const LevelTrigger& trigger : level.triggers) {
        triggers.push_back({{"tag", trigger.tag},
                            {"position", Vector3Json(trigger.position)},
                            {"size", Vector3Json(trigger.size)}});
    }
    json["triggers"] = std::move(triggers);
    nlohmann::json line = nlohmann::json::array();
    for (const engine::Vector3& point : level.line) {
        line.push_back(Vector3Json(point));
    }
    json["line"] = std::move(line);
    return json;
}

std::optional<LevelData> ReadLevelFile(const std::string& filePath, std::string* fault) {
    std::string problem;
    std::optional<LevelData> level;
    // Each branch handles the failure of one stage, and the next stage runs only when the one
    // before succeeded. If ParseLevel refuses the data no branch is entered, and problem already
    // holds its text.
    if (const std::optional<std::string> bytes = engine::ReadFileBytes(filePath, &problem); !bytes) {
        problem = fmt::format("cannot read the file ({})", problem);
    } else if (const std::optional<nlohmann::json> json = engine::ParseJsonText(*bytes, &problem); !json) {
        problem = fmt::format("the file is {}", problem);
    } else if (level = ParseLevel(*json, &problem); level) {
        const std::vector<std::string> faults = FindLevelFaults(*level);
        if (faults.empty()) {
            return level;
        }
        // Only the first fault is passed on; a caller that wants the whole list has to call
        // FindLevelFaults itself.
        problem = faults.front();
        level.reset();
    }
    if (fault != nullptr) {
        *fault = problem;
    }
    return std::nullopt;
}

namespace {

// Carries the fault along with the result, so a reading made on a worker can be logged later by
// whoever takes it.
struct LevelReading {
    std::optional<LevelData> level;
    std::string fault;
};

// Readings started ahead, by file; each is taken once.
std::map<std::string, std::future<LevelReading>>& Prefetched() {
    static std::map<std::string, std::future<LevelReading>> readings;
    return readings;
}

// Does not log, so a refused file that was read ahead is reported when it is taken and not from
// the worker.
LevelReading Read(const std::string& filePath) {
    LevelReading reading;
    reading.level = ReadLevelFile(filePath, &reading.fault);
    return reading;
}

// The reading's level; a refused file logs one error naming it and the fault.
std::optional<LevelData> Logged(LevelReading reading, const std::string& filePath) {
    if (!reading.level)
        engine::Debug::LogError(fmt::format("Level: {} (file='{}'); level skipped", reading.fault, filePath));
    return std::move(reading.level);
}

} // namespace

std::optional<LevelData> LoadLevelFile(const std::string& filePath) {
    return Logged(Read(filePath), filePath);
}

// The content folder "content" and the path "Levels/Level5" give
// "content/Resources/Levels/Level5.json". This text is also the key of the prefetch map, so
// prefetch and load must both build it here.
std::string LevelResourceFile(const std::string& contentDir, std::string_view resourcePath) {
    return fmt::format("{}/Resources/{}.json", contentDir, resourcePath);
}

void PrefetchLevelResource(std::string_view resourcePath) {
    const std::string file = LevelResourceFile(engine::Application::contentPath(), resourcePath);
    // emplace alone would not do for a repeated request: its argument would start a second reading
    // first, and dropping that future would then block until the reading ended.
    if (Prefetched().contains(file))
        return;
    try {
        // std::async copies file, so the worker does not depend on this local. The async policy
        // asks for a real thread at once, where the default could put the reading off until get.
        Prefetched().emplace(file, std::async(std::launch::async, Read, file));
    } catch (const std::system_error&) {
        // No thread for it: the level is read where it is built, as without a prefetch.
    }
}

std::optional<LevelData> LoadLevelResource(std::string_view resourcePath) {
    const std::string file = LevelResourceFile(engine::Application::contentPath(), resourcePath);
    auto prefetched = Prefetched().find(file);
    if (prefetched == Prefetched().end())
        return LoadLevelFile(file);
    // Waits here if the reading is still running. A future gives its result only once, so the
    // entry is erased, and a later load of the same level reads the file again.
    LevelReading reading = prefetched->second.get();
    Prefetched().erase(prefetched);
    return Logged(std::move(reading), file);
}

namespace game_lifetime {
void ResetLevelPrefetch() {
    // A future from std::async waits in its destructor, so this blocks until the unfinished
    // readings are done. Results nobody took are dropped, and their faults are not logged.
    Prefetched().clear();
}
} // namespace game_lifetime
