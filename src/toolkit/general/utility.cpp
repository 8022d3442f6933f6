/*
 * Offers static helpers for time and colour text, device and network facts, spreadsheet download,
 * angles, a cube mesh and reflection. The version number, device id, save path and last
 * connectivity answer are cached in static members, filled on demand and cleared by ResetUtility.
 * ReflectionWrapper follows a type to its bases through FieldRegistry, and CopyDeclaredFields runs
 * the copy functions collected that way. The sheet download and the field copy log their failures
 * and give back or change nothing.
 */
#include "toolkit/general/utility.h"

#include "engine/core/platform.h"
#include "engine/loop/player_loop.h"
#include "engine/net/capped_get.h"
#include "engine/objects/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"
#include "services/java_bridge/android_stand_in.h"
#include "services/java_bridge/java_bridge.h"

#include "toolkit/general/network_reachability.h"
#include "toolkit/lifetime/toolkit_state.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netdb.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace Varnel {
namespace {

constexpr std::size_t kSheetMaxBytes = 16u * 1024u * 1024u;
constexpr double kSheetTimeoutSec = 10.0;

// ResetUtility does not touch this, so an address once set stays until
// SetSpreadsheetServiceAddress replaces it.
std::string& SheetAddress() {
    static std::string address;
    return address;
}

// At least two digits, as "00" formats an integer (a sign goes in front).
std::string TwoDigits(long long value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (digits.size() < 2) {
        digits.insert(0, 2 - digits.size(), '0');
    }
    return value < 0 ? "-" + digits : digits;
}

// Percent-encodes whatever is not a letter, digit or one of - _ . ~ so that an id cannot add a
// path segment or a query parameter: "a/b" becomes "a%2Fb". The bytes are read as unsigned char
// because a negative value would break both isalnum and the hex index.
std::string EscapePathPart(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string escaped;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            escaped += hex[c >> 4];
            escaped += hex[c & 15];
        }
    }
    return escaped;
}

// The angle comes from the dot product and its sign from the side of the axis on which the cross
// product falls. From (1, 0, 0) to (0, 1, 0) about (0, 0, 1) it is 90; with the two swapped it is
// -90.
float SignedAngle(engine::Vector3 a, engine::Vector3 b, engine::Vector3 axis) {
    const float lengths = a.magnitude() * b.magnitude();
    // A zero vector has no direction, and the division below would give NaN.
    if (lengths < 1e-15f) {
        return 0.0f;
    }
    // Rounding can push the quotient of parallel vectors just past 1, where acos returns NaN.
    const float cosine = std::clamp(engine::Vector3::Dot(a, b) / lengths, -1.0f, 1.0f);
    const float angle = std::acos(cosine) * 57.29578f;
    return engine::Vector3::Dot(axis, engine::Vector3::Cross(a, b)) < 0.0f ? -angle : angle;
}

} // namespace

std::string Utility::TimeFormat(float time) {
    // Rounds up, so a countdown shows 00:00:01 until it really reaches zero. 3661.2 becomes 3662
    // and prints as 01:01:02. Hours are not wrapped into days.
    const long long s = static_cast<long long>(std::ceil(time));
    return TwoDigits(s / 3600) + ":" + TwoDigits((s % 3600) / 60) + ":" + TwoDigits(s % 60);
}

DateTime Utility::GetCurrentTime() {
    return DateTime::UtcNow();
}

DateTime Utility::GetCurrentDate() {
    return GetCurrentTime().Date();
}

double Utility::GetCurrentTimeMillisecond() {
    // Both sides are converted before dividing, so the part below a millisecond is kept.
    return static_cast<double>(GetCurrentTime().Ticks) / static_cast<double>(DateTime::TicksPerMillisecond);
}

double Utility::GetCurrentTimeSecond() {
    return static_cast<double>(GetCurrentTime().Ticks) / static_cast<double>(DateTime::TicksPerSecond);
}

// The callback is taken by value, so the routine owns it for as long as it waits.
engine::Routine Utility::CRDelayFunction(float time, std::function<void()> callback) {
    co_await engine::WaitForSeconds(time);
    if (callback) {
        callback();
    }
}

// Accepts the digits with or without one leading '#'. Empty or malformed input gives the clear
// colour, so a caller cannot tell a failed parse from a code that means clear.
engine::Color Utility::HexToColor(std::string_view hexCode) {
    if (!hexCode.empty() && hexCode.front() == '#') {
        hexCode.remove_prefix(1);
    }
    // Only one '#' may lead: what remains must be bare hex digits.
    if (!hexCode.empty() && hexCode.front() != '#') {
        if (std::optional<engine::Color> color = engine::Color::FromHex(hexCode)) {
            return *color;
        }
    }
    return engine::Color::clear();
}

std::string Utility::ColorToHex(engine::Color color) {
    return engine::Color::ToHexRGB(color);
}

// Keeps fractNum decimals by scaling, rounding and scaling back: 1.2345 with 2 becomes 123.45,
// then 123, then 1.23. A tie such as 0.125 goes to 12, giving 0.12.
float Utility::NormalizeFloat(float value, int fractNum) {
    const float p = std::pow(10.0f, static_cast<float>(fractNum));
    // Rounds half to even in the default rounding mode.
    double rounded = std::nearbyint(static_cast<double>(value * p));
    // NaN or infinity, including a product that overflows, becomes 0, since converting it to an
    // integer is undefined.
    if (!std::isfinite(rounded)) {
        rounded = 0.0;
    }
    // The cast below is defined only within the 32-bit range. With two decimals, results are
    // therefore held to about 21 million either way.
    rounded = std::clamp(rounded, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                         static_cast<double>(std::numeric_limits<std::int32_t>::max()));
    return static_cast<float>(static_cast<std::int32_t>(rounded)) / p;
}

// Reads the version as decimal places from the last part up: "1.2.3" is 3 + 20 + 100 = 123.
// Numbers follow version order only while the parts stay below 10, as "1.12.3" gives 223, the same
// as "2.2.3".
int Utility::GetVersionNumber() {
    // A negative value marks the number as not worked out yet; ResetUtility puts it back to -1.
    if (sVersionNumber >= 0) {
        return sVersionNumber;
    }
    const std::string_view version = engine::Application::version();
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t dot = version.find('.', start);
        parts.push_back(
            version.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) {
            break;
        }
        start = dot + 1;
    }
    int number = 0;
    int weight = 1;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it, weight *= 10) {
        int value = 0;
        const auto [end, error] = std::from_chars(it->data(), it->data() + it->size(), value);
        // The whole part must be digits: "3b" parses as 3 but stops early, so it counts as 0. An
        // empty part, as in "1..2", fails too.
        if (error != std::errc() || end != it->data() + it->size()) {
            engine::Debug::LogWarning(fmt::format(
                "Utility: version part '{}' of '{}' is not a number; counted as 0", *it, version));
            value = 0;
        }
        number += value * weight;
    }
    sVersionNumber = number;
    return sVersionNumber;
}

const std::string& Utility::GetUDID() {
    // Empty means not read yet, so an empty id from the platform would be asked for again on the
    // next call.
    if (sDeviceUDID.empty()) {
        sDeviceUDID = engine::SystemInfo::deviceUniqueIdentifier();
    }
    return sDeviceUDID;
}

const std::string& Utility::GetSavePath() {
    if (sSavePath.empty()) {
        // Ends in a slash so that callers can append a file name directly.
        sSavePath = engine::Application::persistentDataPath() + "/";
    }
    return sSavePath;
}

std::optional<std::string> Utility::GetUrlFilename(const std::optional<std::string>& url) {
    if (!url) {
        return std::nullopt;
    }
    // The query goes first, since a slash inside it would be taken for the last one:
    // "a/b.png?x=c/d" gives "b.png". A path without a slash gives none, while one ending in a
    // slash gives an empty name.
    const std::string path = url->substr(0, url->find('?'));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return std::nullopt;
    }
    return path.substr(slash + 1);
}

// Lists the accepted kinds, whereas HasInternet accepts whatever is not NotReachable. They agree
// on the present values, but a new enumerator would count only there.
bool Utility::IsInternetAvailable() {
    const NetworkReachability reach = NetworkStatus::internetReachability();
    return reach == NetworkReachability::ReachableViaCarrierDataNetwork ||
           reach == NetworkReachability::ReachableViaLocalAreaNetwork;
}

bool Utility::HasInternet() {
    return NetworkStatus::internetReachability() != NetworkReachability::NotReachable;
}

// The answer can be up to 3 seconds old by unscaled time, which makes it cheap enough to ask for
// every frame.
bool Utility::DelayHasInternet() {
    const float now = engine::Time::unscaledTime();
    // The absolute difference also triggers a check when the clock has gone back to a smaller
    // value.
    if (std::fabs(now - sLastInternetCheckTime) >= 3.0f) {
        sLastInternetCheckTime = now;
        sLastInternetState = HasInternet();
    }
    return sLastInternetState;
}

// Looks for a launch intent, so an installed package with nothing to launch also counts as absent.
// The bridge steps throw inside the try so that each failure reaches the same handler, is logged
// and ends in false.
bool Utility::IsAppInstalled(const std::string& bundleID) {
    if (!IsAndroid()) {
        return false;
    }
    try {
        if (!services::JavaBridge::HasClass(services::kPlayerActivityClass)) {
            throw std::runtime_error(fmt::format("class {} not found", services::kPlayerActivityClass));
        }
        const services::JavaObject activity =
            services::JavaClass(services::kPlayerActivityClass).CallStaticObject("getContext");
        if (!activity) {
            throw std::runtime_error("no current activity");
        }
        const services::JavaObject packageManager = activity.CallObject("getPackageManager");
        if (!packageManager) {
            throw std::runtime_error("no package manager");
        }
        engine::Debug::Log(fmt::format(" ********LaunchOtherApp {}", bundleID));
        if (packageManager.CallObject("getLaunchIntentForPackage", {bundleID})) {
            engine::Debug::Log(fmt::format("**** exist {}", bundleID));
            return true;
        }
    } catch (const std::exception& e) {
        engine::Debug::Log(fmt::format("exception{}", e.what()));
    }
    engine::Debug::Log(fmt::format("********* null {}", bundleID));
    return false;
}

std::string Utility::GetLocalIPAddress() {
    char host[256] = {};
    // One byte is held back in a zeroed buffer, because a truncated host name may arrive without
    // its terminator.
    if (gethostname(host, sizeof host - 1) != 0) {
        return "";
    }
    addrinfo hints{};
    // Restricting the lookup to IPv4 is what makes the cast to sockaddr_in below valid. The first
    // address found is used, so the answer depends on how the host name resolves.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr) {
        return "";
    }
    std::string text;
    char buffer[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    if (inet_ntop(AF_INET, &address->sin_addr, buffer, sizeof buffer) != nullptr) {
        text = buffer;
    }
    freeaddrinfo(found);
    return text;
}

void Utility::SetSpreadsheetServiceAddress(std::string address) {
    SheetAddress() = std::move(address);
}

std::string Utility::GetGoogleSheetCSVData(const std::string& fileId, const std::string& sheetId) {
    const std::string& address = SheetAddress();
    if (address.empty()) {
        engine::Debug::LogError("Utility: no spreadsheet service address is set; no sheet data");
        return "";
    }
    engine::HttpGetRequest request;
    request.origin = address;
    // Only the two ids are escaped; the slashes and the query around them must stay as they are.
    request.path =
        "/spreadsheets/d/" + EscapePathPart(fileId) + "/export?format=csv&gid=" + EscapePathPart(sheetId);
    request.accept = "text/csv";
    request.maxBytes = kSheetMaxBytes;
    request.timeoutSec = kSheetTimeoutSec;
    request.isFollowingRedirects = true;
    // The result is awaited here, so the calling thread is held until the download ends or times
    // out.
    engine::HttpGetResult result = engine::CappedGet(request);
    switch (result.outcome) {
    case engine::HttpGetOutcome::Unusable:
        engine::Debug::LogError(
            fmt::format("Utility: '{}' is not a usable spreadsheet address; no sheet data", address));
        return "";
    case engine::HttpGetOutcome::Oversize:
        engine::Debug::LogError(
            fmt::format("Utility: the sheet is larger than {} bytes; no sheet data", kSheetMaxBytes));
        return "";
    case engine::HttpGetOutcome::TimedOut:
        engine::Debug::LogError(
            fmt::format("Utility: sheet download from '{}' failed: no answer within {} s; no sheet data",
                        address, kSheetTimeoutSec));
        return "";
    case engine::HttpGetOutcome::Failed:
        engine::Debug::LogError(fmt::format("Utility: sheet download from '{}' failed: {}; no sheet data",
                                            address, result.error));
        return "";
    case engine::HttpGetOutcome::Answered:
        break;
    }
    // Another status gives an empty string without a log line, so the caller cannot tell it from
    // an empty sheet.
    return result.status == 200 ? result.body : std::string();
}

// Drops carriage returns, so "\r\n" line ends become "\n". Absent and empty input both give none,
// but text made only of carriage returns gives an empty string.
std::optional<std::string> Utility::CorrectString(const std::optional<std::string>& input) {
    if (!input || input->empty()) {
        return std::nullopt;
    }
    std::string text = *input;
    std::erase(text, '\r');
    return text;
}

// Takes the name out of text such as "{ name = value }": the braces go first, then everything from
// the first '=', then the spaces, leaving "name". Braces are stripped only at the very ends, so
// one behind a leading space stays.
std::string Utility::GetParameterNameSlow(const std::optional<std::string>& item) {
    if (!item) {
        return "";
    }
    std::string_view text = *item;
    while (!text.empty() && text.front() == '{') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == '}') {
        text.remove_suffix(1);
    }
    text = text.substr(0, text.find('='));
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

float Utility::AngleInDeg(engine::Vector3 vec1, engine::Vector3 vec2) {
    return SignedAngle(vec1, vec2, engine::Vector3::up());
}

float Utility::SignedAngleBetween(engine::Vector3 a, engine::Vector3 b, engine::Vector3 n) {
    return SignedAngle(a, b, n);
}

// A point behind the camera would project mirrored, so it is first moved along the view axis to
// just in front. At a distance of -10 it shifts by 10.1 and ends 0.1 ahead, keeping its sideways
// offset.
engine::Vector2 Utility::WorldToScreenPointProjected(const engine::Camera& camera, engine::Vector3 worldPos) {
    const engine::Transform* view = camera.transform();
    const engine::Vector3 forward = view->forward();
    const float distance = engine::Vector3::Dot(forward, worldPos - view->position());
    if (distance <= 0.0f) {
        worldPos = worldPos - forward * (distance * 1.01f);
    }
    const engine::Vector3 screen = camera.WorldToScreenPoint(worldPos);
    return {screen.x, screen.y};
}

// An object placed in a loaded scene has a valid scene with at least one root; failing either test
// marks a template.
bool Utility::IsTemplateObject(const engine::GameObject& obj) {
    const engine::Scene scene = obj.scene();
    return !scene.IsValid() || scene.rootCount() == 0;
}

// The anchors are set before the position and size, which are relative to them. Nothing else is
// copied.
void Utility::CopyRectTransform(const engine::RectTransform& from, engine::RectTransform& to) {
    to.SetAnchorMin(from.anchorMin());
    to.SetAnchorMax(from.anchorMax());
    to.SetAnchoredPosition(from.anchoredPosition());
    to.SetSizeDelta(from.sizeDelta());
}

// Builds the box centred on the origin with four vertices for each face, 24 in all. Corners are
// not shared between faces because each face needs its own normal and texture coordinates.
std::shared_ptr<engine::Mesh> Utility::CreateCube(engine::Vector3 size, bool save) {
    (void)save;
    using engine::Vector2;
    using engine::Vector3;
    const float x = size.x * 0.5f;
    const float y = size.y * 0.5f;
    const float z = size.z * 0.5f;
    // The eight corners: p0..p3 the bottom square, p4..p7 the top one.
    const Vector3 p0(-x, -y, z), p1(x, -y, z), p2(x, -y, -z), p3(-x, -y, -z);
    const Vector3 p4(-x, y, z), p5(x, y, z), p6(x, y, -z), p7(-x, y, -z);
    struct Face {
        Vector3 corners[4];
        Vector3 normal;
    };
    const Face faces[] = {
        {{p0, p1, p2, p3}, Vector3::down()},    {{p7, p4, p0, p3}, Vector3::left()},
        {{p4, p5, p1, p0}, Vector3::forward()}, {{p6, p7, p3, p2}, Vector3::back()},
        {{p5, p6, p2, p1}, Vector3::right()},   {{p7, p6, p5, p4}, Vector3::up()},
    };
    const Vector2 uvs[4] = {{1.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Cube";
    for (const Face& face : faces) {
        const int first = mesh->vertexCount();
        for (int i = 0; i < 4; ++i) {
            mesh->vertices.push_back(face.corners[i]);
            mesh->normals.push_back(face.normal);
            mesh->uv.push_back(uvs[i]);
        }
        // Both triangles share the edge between corners 3 and 1 and run the same way round, so
        // they face the same side; changing the order in one would turn it inside out. For the
        // second face, first is 4 and the indices are 7, 5, 4, 7, 6, 5.
        for (int corner : {3, 1, 0, 3, 2, 1}) {
            mesh->triangles.push_back(first + corner);
        }
    }
    return mesh;
}

void Utility::ReportIndex(const char* operation, const char* what, int value, size_t size) {
    engine::Debug::LogError(fmt::format("Utility: {} with {} {} on an array of {}; nothing changed",
                                        operation, what, value, size));
}

// The pointers carry no type, so both must point to objects of the given type; each copy function
// casts them to the type that declares its field.
void Utility::CopyDeclaredFields(std::type_index type, const void* from, void* to) {
    const std::vector<FieldInfo> fields = ReflectionWrapper::GetFields(type);
    // An undeclared type also gives an empty list, so it is reported here as well.
    if (fields.empty()) {
        engine::Debug::LogError(fmt::format(
            "Utility: CopyComponent of a type that declares no fields ({}); nothing copied", type.name()));
        return;
    }
    for (const FieldInfo& field : fields) {
        field.copy(from, to);
    }
}

// Searches the type before its bases, so a derived field hides a base field of the same name. The
// pointer leads into the registry and is good only until that type is declared again.
const FieldInfo* ReflectionWrapper::GetField(std::type_index type, std::string_view name) {
    for (const TypeDescription* t = FieldRegistry::Find(type); t != nullptr;
         t = t->baseType ? FieldRegistry::Find(*t->baseType) : nullptr) {
        for (const FieldInfo& field : t->fields) {
            if (field.Name == name) {
                return &field;
            }
        }
    }
    return nullptr;
}

// Returns copies, the type's own fields first and then those of each base. The walk stops at the
// first base that is not declared. Fields of the same name are all listed, unlike in GetField.
std::vector<FieldInfo> ReflectionWrapper::GetFields(std::type_index type) {
    std::vector<FieldInfo> fields;
    for (const TypeDescription* t = FieldRegistry::Find(type); t != nullptr;
         t = t->baseType ? FieldRegistry::Find(*t->baseType) : nullptr) {
        fields.insert(fields.end(), t->fields.begin(), t->fields.end());
    }
    return fields;
}

// None means either that the type has no declared base or that the type itself is not declared.
std::optional<std::type_index> ReflectionWrapper::GetBaseType(std::type_index type) {
    const TypeDescription* t = FieldRegistry::Find(type);
    return t != nullptr ? t->baseType : std::nullopt;
}

std::vector<MemberInfo> ReflectionWrapper::GetMembers(std::type_index type) {
    std::vector<MemberInfo> members;
    for (const FieldInfo& field : GetFields(type)) {
        members.push_back(MemberInfo{field.Name, field.DeclaringType});
    }
    return members;
}

} // namespace Varnel

// A new run starts from nothing cached.
void toolkit_state::ResetUtility() {
    Varnel::Utility::sVersionNumber = -1;
    Varnel::Utility::sDeviceUDID.clear();
    Varnel::Utility::sSavePath.clear();
    // This preset is not what callers see: the time set below lies far enough back for the next
    // DelayHasInternet to check afresh.
    Varnel::Utility::sLastInternetState = true;
    Varnel::Utility::sLastInternetCheckTime = -999.0f;
}
