/*
 * Tests the general helper collection: text and number formatting, cached device data, network
 * checks, sheet downloads, geometry, arrays and random picks. Most tests are tables of cases or
 * direct calls. Those that need outside parts bring their own: a chain of fake Java objects for
 * the installed-app query, and an HTTP server on the loopback address for the downloads. Helpers
 * that log or depend on game time run inside a World, whose log is then checked for exactly the
 * errors expected.
 */
#include "engine/objects/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/testing/world.h"
#include "engine/ui/rect_transform.h"
#include "services/java_bridge/android_stand_in.h"
#include "services/java_bridge/java_bridge.h"

#include "toolkit/general/network_reachability.h"
#include "toolkit/general/utility.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <any>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <thread>

namespace {

using engine::Vector3;
using Varnel::Utility;

TEST(Utility, TimeFormatRoundsUpToWholeSecondsAndShowsHoursMinutesSeconds) {
    struct Case {
        float time;
        const char* expected;
    };
    // 59.2 rounds up to 60 and so shows as a full minute, and 3661 is 3600 + 60 + 1. 90000 seconds
    // is 25 hours: the hours run on and do not wrap at a day.
    for (const Case& c : {Case{59.2f, "00:01:00"}, Case{3661.0f, "01:01:01"}, Case{0.0f, "00:00:00"},
                          Case{0.01f, "00:00:01"}, Case{90000.0f, "25:00:00"}}) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(Utility::TimeFormat(c.time), c.expected);
    }
}

TEST(Utility, HexToColorTakesOneOptionalHashAndGivesTransparentBlackForAnythingElse) {
    struct Case {
        const char* text;
        engine::Color expected;
    };
    const engine::Color red = engine::Color::red();
    // Three digits are the short form, each one doubled, and eight digits carry the alpha last,
    // 0x80 being 128. One hash is removed at most, so "##FF0000" fails, and five digits match no
    // accepted length.
    for (const Case& c :
         {Case{"FF0000", red}, Case{"#FF0000", red}, Case{"#F00", red},
          Case{"00FF0080", engine::Color::FromBytes(0, 255, 0, 128)}, Case{"zz", engine::Color::clear()},
          Case{"", engine::Color::clear()}, Case{"#", engine::Color::clear()},
          Case{"##FF0000", engine::Color::clear()}, Case{"#FF000", engine::Color::clear()}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Utility::HexToColor(c.text), c.expected);
    }
    // The alpha of 0 is dropped: the text holds red, green and blue and nothing more.
    EXPECT_EQ(Utility::ColorToHex(engine::Color::FromBytes(0x12, 0xAB, 0xFF, 0)), "12ABFF");
}

TEST(Utility, NormalizeFloatRoundsHalvesToEvenAndStaysFiniteWhenScaledOutOfRange) {
    struct Case {
        float value;
        int digits;
        float expected;
    };
    // 2.5 goes down to 2 and 3.5 up to 4, the even neighbour each time. 0.125 is exact in binary,
    // so 12.5 is a true half and gives 0.12. Negative digits round left of the point: with -1, 7
    // becomes 10.
    for (const Case& c : {Case{1.2345f, 2, 1.23f}, Case{2.5f, 0, 2.0f}, Case{3.5f, 0, 4.0f},
                          Case{0.125f, 2, 0.12f}, Case{-2.5f, 0, -2.0f}, Case{7.0f, -1, 10.0f}}) {
        SCOPED_TRACE(testing::Message() << c.value << " to " << c.digits);
        EXPECT_FLOAT_EQ(Utility::NormalizeFloat(c.value, c.digits), c.expected);
    }
    // Scaled by 100 the value is 3e11, more than a 32-bit integer can hold.
    EXPECT_TRUE(std::isfinite(Utility::NormalizeFloat(3.0e9f, 2)));
}

TEST(Utility, VersionNumberWeighsThePartsAsDecimalDigitsAndIsComputedOnce) {
    engine::testing::World world;
    // The build's version is 0.1.0.
    EXPECT_EQ(Utility::GetVersionNumber(), 10);
    // Overwrites the stored number. Getting 77 back shows that the second call reads it and does
    // not work out the version again.
    Utility::sVersionNumber = 77;
    EXPECT_EQ(Utility::GetVersionNumber(), 77);
}

TEST(Utility, DeviceIdAndSaveFolderAreReadOnceAndClearedWithTheWorld) {
    {
        // The inner scope ends this world before the next one is built, so the two do not overlap.
        engine::testing::World world;
        EXPECT_EQ(Utility::GetUDID(), "test-device");
        EXPECT_EQ(Utility::GetSavePath(), world.dataPath() + "/");
    }
    engine::testing::World world;
    // Must be the folder of the second world, not a path kept from the first.
    EXPECT_EQ(Utility::GetSavePath(), world.dataPath() + "/");
}

TEST(Utility, UrlFilenameIsTheLastPathPartWithoutTheQuery) {
    struct Case {
        std::optional<std::string> url;
        std::optional<std::string> expected;
    };
    // The query is cut off before the last slash is looked for, so the slashes in "x=/y" and
    // "dir=a/b" do not count. A path that ends in a slash has an empty name, while one without any
    // slash has no name at all, which is a different answer.
    const Case cases[] = {
        {std::nullopt, std::nullopt},        {"https://cdn.example/a/b/cover.png?v=3&x=/y", "cover.png"},
        {"https://cdn.example/a/", ""},      {"cover.png", std::nullopt},
        {"cover.png?dir=a/b", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.value_or("<none>"));
        EXPECT_EQ(Utility::GetUrlFilename(c.url), c.expected);
    }
}

TEST(Utility, DelayHasInternetAsksAtOnceThenAtMostEveryThreeSeconds) {
    engine::testing::World world;
    int asked = 0;
    auto reach = Varnel::NetworkReachability::NotReachable;
    // Counts how often the network state is really asked for. The state is captured by reference,
    // so the test can change it between calls.
    Varnel::NetworkStatus::SetSource([&] {
        ++asked;
        return reach;
    });

    EXPECT_FALSE(Utility::DelayHasInternet());
    reach = Varnel::NetworkReachability::ReachableViaCarrierDataNetwork;
    world.StepSeconds(2.5);
    // The network is up by now, but only 2.5 seconds have passed, so the old answer still stands
    // and the source is not asked.
    EXPECT_FALSE(Utility::DelayHasInternet());
    EXPECT_EQ(asked, 1);
    // Brings the total to 3.1 seconds, just past the limit, so the next call asks again.
    world.StepSeconds(0.6);
    EXPECT_TRUE(Utility::DelayHasInternet());
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(Utility::IsInternetAvailable());
}

// The player activity as the Java bridge hands it out: a package manager
// that knows the installed package ids, or none at all.
class FakePeer : public services::JavaPeer {
public:
    using Handler = std::function<std::optional<std::any>(const std::string&, const services::JavaArgs&)>;
    // The handler decides what each method returns, so one class can play the activity, the
    // package manager and the intent.
    explicit FakePeer(Handler handler) : handler(std::move(handler)) {}
    // An empty optional says that the method does not exist. That differs from a present answer
    // that holds an empty JavaObject.
    std::optional<std::any> Call(const std::string& method, const services::JavaArgs& args) override {
        return handler(method, args);
    }

private:
    Handler handler;
};

// Builds the chain the helper walks: the activity class gives the activity through getContext, the
// activity gives the package manager, and that one answers for package ids. Without a set of ids,
// the activity does not know getPackageManager. The lambdas hold copies of the set and shared
// pointers to the peers, so the chain outlives this function.
void InstallActivity(std::optional<std::set<std::string>> installed) {
    auto packageManager = std::make_shared<FakePeer>(
        [installed](const std::string& method, const services::JavaArgs& args) -> std::optional<std::any> {
            if (method != "getLaunchIntentForPackage" || args.size() != 1) {
                return std::nullopt;
            }
            // Reading the set needs no check here: the activity hands out this package manager
            // only when a set was given.
            const bool found = installed->contains(std::any_cast<std::string>(args[0]));
            // A known package gets an intent object whose own methods do not exist, since the
            // query only needs to know that there is one. An unknown package gets an empty
            // JavaObject.
            return found ? std::any(services::JavaObject(
                               "android.content.Intent",
                               std::make_shared<FakePeer>([](auto&, auto&) { return std::nullopt; })))
                         : std::any(services::JavaObject());
        });
    auto activity = std::make_shared<FakePeer>(
        [installed, packageManager](const std::string& method,
                                    const services::JavaArgs&) -> std::optional<std::any> {
            if (method == "getPackageManager" && installed) {
                return std::any(services::JavaObject("android.content.pm.PackageManager", packageManager));
            }
            return std::nullopt;
        });
    services::JavaBridge::RegisterClass(
        services::kPlayerActivityClass,
        std::make_shared<FakePeer>(
            [activity](const std::string& method, const services::JavaArgs&) -> std::optional<std::any> {
                if (method == "getContext") {
                    return std::any(services::JavaObject(services::kPlayerActivityClass, activity));
                }
                return std::nullopt;
            }));
}

TEST(Utility, AppInstalledAsksThePackageManagerAndLogsEachOutcome) {
    struct Case {
        const char* name;
        bool hasBridge;
        std::optional<std::set<std::string>> installed;
        bool expected;
        // The complete Info log in order, compared whole, so an extra or missing line fails the
        // case.
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"installed",
         true,
         std::set<std::string>{"com.x"},
         true,
         {" ********LaunchOtherApp com.x", "**** exist com.x"}},
        {"not installed",
         true,
         std::set<std::string>{"com.y"},
         false,
         {" ********LaunchOtherApp com.x", "********* null com.x"}},
        {"no package manager",
         true,
         std::nullopt,
         false,
         {"exceptionno package manager", "********* null com.x"}},
        {"no bridge",
         false,
         std::nullopt,
         false,
         {std::string("exceptionclass ") + services::kPlayerActivityClass + " not found",
          "********* null com.x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A world for each case gives each one an empty log. The last case also relies on it: the
        // activity class registered by the earlier cases must be gone by then.
        engine::testing::World world;
        if (c.hasBridge) {
            InstallActivity(c.installed);
        }
        EXPECT_EQ(Utility::IsAppInstalled("com.x"), c.expected);
        EXPECT_EQ(world.log().Messages(engine::LogLevel::Info), c.lines);
        // The error arises just in the case without a package manager; any other error still fails
        // the test.
        world.AllowError("has no method 'getPackageManager'");
        world.ExpectNoErrors();
    }
}

// A loopback spreadsheet service answering every export with the ids it got.
struct SheetServer {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    // This and the fields below are filled on the server thread before the response goes out, and
    // the test reads them after its request has returned.
    std::string acceptSeen;
    std::string fileSeen;
    std::string sheetSeen;
    std::string formatSeen;

    // Binding comes first, because it picks a free port and the test needs the number. The wait at
    // the end holds the test back until the server accepts requests, and makes sure that stop() in
    // the destructor meets a running server.
    SheetServer() {
        // The group takes in slashes too, so an id that contains them arrives whole in fileSeen.
        server.Get(R"(/spreadsheets/d/(.*)/export)",
                   [this](const httplib::Request& request, httplib::Response& response) {
                       acceptSeen = request.get_header_value("Accept");
                       fileSeen = request.matches[1];
                       sheetSeen = request.get_param_value("gid");
                       formatSeen = request.get_param_value("format");
                       // Sends a body along with the error status, so the test can tell that the
                       // text of a failed answer is not passed on.
                       if (request.get_param_value("gid") == "404") {
                           response.status = 404;
                           response.set_content("missing", "text/plain");
                           return;
                       }
                       response.set_content("a,b\n1,2\n", "text/csv");
                   });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) {
            std::this_thread::yield();
        }
    }
    // Stopping makes the listen call return, which lets join finish. A thread destroyed without
    // being joined would end the whole program.
    ~SheetServer() {
        server.stop();
        thread.join();
    }
};

TEST(Utility, SheetDownloadGivesTheCsvBodyOnlyForStatus200) {
    engine::testing::World world;
    SheetServer sheet;
    Utility::SetSpreadsheetServiceAddress("http://127.0.0.1:" + std::to_string(sheet.port));

    EXPECT_EQ(Utility::GetGoogleSheetCSVData("file1", "0"), "a,b\n1,2\n");
    EXPECT_EQ(sheet.acceptSeen, "text/csv");
    EXPECT_EQ(Utility::GetGoogleSheetCSVData("file1", "404"), "");

    // Ids cannot reach past their own place in the request.
    EXPECT_EQ(Utility::GetGoogleSheetCSVData("../x?y", "0&format=html"), "a,b\n1,2\n");
    // Slashes, dots and the question mark come through as part of the file id, and "&format=html"
    // stays inside the sheet id. The format therefore remains csv.
    EXPECT_EQ(sheet.fileSeen, "../x?y");
    EXPECT_EQ(sheet.sheetSeen, "0&format=html");
    EXPECT_EQ(sheet.formatSeen, "csv");
    world.ExpectNoErrors();
}

TEST(Utility, SheetDownloadFailuresLogAndGiveEmptyText) {
    engine::testing::World world;
    Utility::SetSpreadsheetServiceAddress("");
    EXPECT_EQ(Utility::GetGoogleSheetCSVData("f", "0"), "");
    int port = 0;
    {
        // Started just to learn a port number. Once the scope ends nothing listens there, so the
        // download below cannot connect.
        SheetServer closed;
        port = closed.port;
    }
    Utility::SetSpreadsheetServiceAddress("http://127.0.0.1:" + std::to_string(port));
    EXPECT_EQ(Utility::GetGoogleSheetCSVData("f", "0"), "");
    // One error for each of the two failed downloads.
    EXPECT_EQ(world.log().Messages(engine::LogLevel::Error).size(), 2u);
    Utility::SetSpreadsheetServiceAddress("");
}

TEST(Utility, TextHelpers) {
    EXPECT_EQ(Utility::CorrectString(std::nullopt), std::nullopt);
    EXPECT_EQ(Utility::CorrectString(""), std::nullopt);
    // Carriage returns are removed wherever they stand, and line feeds are kept.
    EXPECT_EQ(Utility::CorrectString("a\r\nb\r"), "a\nb");

    struct Case {
        std::optional<std::string> text;
        const char* expected;
    };
    // The name is what stands inside the braces before the first equals sign, without spaces, so
    // "{{name=a=b}}" gives "name". Text without either comes back as it is.
    for (const Case& c : {Case{"{ score = 12 }", "score"}, Case{"{{name=a=b}}", "name"},
                          Case{"plain", "plain"}, Case{std::nullopt, ""}}) {
        EXPECT_EQ(Utility::GetParameterNameSlow(c.text), c.expected);
    }
    const int bestScore = 3;
    // Pairs the variable with its own name as text, so the fast lookup has nothing to parse.
    const auto named = VARNEL_NAMED(bestScore);
    EXPECT_EQ(Utility::GetParameterNameFast(&named), "bestScore");
    // The type has to be given, as it cannot be deduced from nullptr.
    EXPECT_EQ(Utility::GetParameterNameFast<int>(nullptr), "");
}

TEST(Utility, AnglesAreSignedByTheAxisSideOfTheCrossProduct) {
    struct Case {
        Vector3 a;
        Vector3 b;
        float expected;
    };
    // The sign comes from the cross product: forward with right points up and gives 90, and the
    // reverse order gives -90. Opposite vectors have no cross product to go by and count as +180.
    // Length plays no part, and a zero vector gives 0.
    for (const Case& c :
         {Case{Vector3::forward(), Vector3::right(), 90.0f},
          Case{Vector3::right(), Vector3::forward(), -90.0f}, Case{Vector3::right(), Vector3::left(), 180.0f},
          Case{Vector3::right(), Vector3(2, 0, 0), 0.0f}, Case{Vector3::zero(), Vector3::right(), 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.z << " to " << c.b.x << "," << c.b.z);
        EXPECT_NEAR(Utility::AngleInDeg(c.a, c.b), c.expected, 1e-3f);
    }
    // Here the caller supplies the axis. Up crossed with forward points right, so the angle is
    // positive about right and negative about left.
    EXPECT_NEAR(Utility::SignedAngleBetween(Vector3::up(), Vector3::forward(), Vector3::right()), 90.0f,
                1e-3f);
    EXPECT_NEAR(Utility::SignedAngleBetween(Vector3::up(), Vector3::forward(), Vector3::left()), -90.0f,
                1e-3f);
}

TEST(Utility, CubeFacesPointOutwardInTheirOrderWithTheirTextureCorners) {
    const auto mesh = Utility::CreateCube(Vector3(2, 4, 6));
    // Six faces with four corners each. Corners are not shared between faces, because each face
    // needs its own normal and texture coordinates. Two triangles per face make 12.
    ASSERT_EQ(mesh->vertexCount(), 24);
    ASSERT_EQ(mesh->triangleCount(), 12);
    // The order in which the faces are stored. The loop uses it as an index: face 2, for example,
    // owns vertices 8 to 11 and triangles 4 and 5.
    const Vector3 faceNormals[] = {Vector3::down(), Vector3::left(),  Vector3::forward(),
                                   Vector3::back(), Vector3::right(), Vector3::up()};
    for (int face = 0; face < 6; ++face) {
        SCOPED_TRACE(face);
        // The cube is centred on the origin, so a size of (2, 4, 6) puts its faces at distances 1,
        // 2 and 3 along the axes.
        for (int v = face * 4; v < face * 4 + 4; ++v) {
            EXPECT_EQ(mesh->normals[v], faceNormals[face]);
            // Every corner lies on its face's plane.
            EXPECT_FLOAT_EQ(Vector3::Dot(mesh->vertices[v], faceNormals[face]),
                            std::fabs(Vector3::Dot(Vector3(1, 2, 3), faceNormals[face])));
        }
        // Corners 0 and 2 are opposite ends of the face's diagonal, so they take opposite corners
        // of the texture.
        EXPECT_EQ(mesh->uv[face * 4], engine::Vector2(1, 1));
        EXPECT_EQ(mesh->uv[face * 4 + 2], engine::Vector2(0, 0));
        for (int t = face * 2; t < face * 2 + 2; ++t) {
            const Vector3 a = mesh->vertices[mesh->triangles[t * 3]];
            const Vector3 b = mesh->vertices[mesh->triangles[t * 3 + 1]];
            const Vector3 c = mesh->vertices[mesh->triangles[t * 3 + 2]];
            // The order of a triangle's corners decides which side is its front. A positive
            // product means that the front looks outward; swapping two corners would turn it
            // negative.
            EXPECT_GT(Vector3::Dot(Vector3::Cross(b - a, c - a), faceNormals[face]), 0.0f)
                << "triangle " << t;
        }
    }
}

TEST(Utility, APointBehindTheCameraProjectsAsIfJustInFrontOfIt) {
    engine::testing::World world;
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    const engine::Vector2 ahead = Utility::WorldToScreenPointProjected(*camera, Vector3(0, 0, 10));
    // Projected as it is, a point behind the camera would come out mirrored. This one lies on the
    // view axis, so it has to land where the point ahead does.
    const engine::Vector2 behind = Utility::WorldToScreenPointProjected(*camera, Vector3(0, 0, -5));
    EXPECT_NEAR(behind.x, ahead.x, 1e-2f);
    EXPECT_NEAR(behind.y, ahead.y, 1e-2f);
    // The reference has the same sideways offset but lies 0.05 in front of the camera, which is
    // where the helper is expected to move the point at depth -5.
    const Vector3 direct = camera->WorldToScreenPoint(Vector3(0.01f, 0, 0.05f));
    const engine::Vector2 moved = Utility::WorldToScreenPointProjected(*camera, Vector3(0.01f, 0, -5));
    EXPECT_NEAR(moved.x, direct.x, 1.0f);
}

TEST(Utility, TemplatesAreObjectsOutsideEveryLoadedScene) {
    engine::testing::World world;
    auto detached = engine::GameObject::CreateDetached("Template");
    EXPECT_TRUE(Utility::IsTemplateObject(*detached));
    EXPECT_FALSE(Utility::IsTemplateObject(*engine::GameObject::Create("Placed")));
}

TEST(Utility, CopyRectTransformCopiesAnchorsPositionAndSizeOnly) {
    engine::testing::World world;
    // Create is given the transform type, so the object carries a RectTransform and the cast
    // holds.
    auto* from = static_cast<engine::RectTransform*>(
        engine::GameObject::Create<engine::RectTransform>("From")->transform());
    auto* to = static_cast<engine::RectTransform*>(
        engine::GameObject::Create<engine::RectTransform>("To")->transform());
    from->SetAnchorMin({0.1f, 0.2f});
    from->SetAnchorMax({0.9f, 0.8f});
    from->SetAnchoredPosition({5, -7});
    from->SetSizeDelta({30, 40});
    // Set to something other than the default, so that a copied pivot would show in the last
    // check.
    from->SetPivot({0, 1});
    Utility::CopyRectTransform(*from, *to);
    EXPECT_EQ(to->anchorMin(), engine::Vector2(0.1f, 0.2f));
    EXPECT_EQ(to->anchorMax(), engine::Vector2(0.9f, 0.8f));
    EXPECT_EQ(to->anchoredPosition(), engine::Vector2(5, -7));
    EXPECT_EQ(to->sizeDelta(), engine::Vector2(30, 40));
    EXPECT_EQ(to->pivot(), engine::Vector2(0.5f, 0.5f));
}

TEST(Utility, DelayedCallRunsAfterItsGameTime) {
    engine::testing::World world;
    // An empty component, needed because coroutines run on a behaviour.
    struct Host : engine::Behaviour {};
    auto* host = engine::GameObject::Create("Host")->AddComponent<Host>();
    int calls = 0;
    host->StartCoroutine(Utility::CRDelayFunction(0.5f, [&] { ++calls; }));
    world.StepSeconds(0.4);
    EXPECT_EQ(calls, 0);
    // 0.4 and 0.2 seconds add up to 0.6, past the delay of 0.5.
    world.StepSeconds(0.2);
    EXPECT_EQ(calls, 1);
    // The callback may be left out; the delay then passes without an error.
    host->StartCoroutine(Utility::CRDelayFunction(0.1f));
    world.StepSeconds(0.2);
    world.ExpectNoErrors();
}

TEST(Utility, ArrayHelpersAndOutOfRangeIndexesChangeNothing) {
    engine::testing::World world;
    // The new element goes to the front.
    EXPECT_EQ(Utility::AddElementToArray(std::vector<int>{2, 3}, 1), (std::vector<int>{1, 2, 3}));

    std::vector<int> list{1, 2, 3, 4};
    Utility::RemoveAtArray(list, 1);
    EXPECT_EQ(list, (std::vector<int>{1, 3, 4}));
    // Index 3 is one past the end of the three elements left. Like -1, it logs an error and leaves
    // the list alone.
    Utility::RemoveAtArray(list, 3);
    Utility::RemoveAtArray(list, -1);
    EXPECT_EQ(list, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "RemoveAtArray"), 2);

    // The list itself is not changed: the result is a new array, and the next call starts from the
    // same three elements. Growing fills with the given value, and a negative size counts as
    // empty.
    EXPECT_EQ(Utility::ResizeArray(list, 5, 9), (std::vector<int>{1, 3, 4, 9, 9}));
    EXPECT_EQ(Utility::ResizeArray(list, 2, 9), (std::vector<int>{1, 3}));
    EXPECT_TRUE(Utility::ResizeArray(list, -1, 9).empty());

    const std::vector<int> same{1, 3, 4};
    const std::vector<int> longer{1, 3, 4, 5};
    EXPECT_TRUE(Utility::CompareArray(&list, &same));
    EXPECT_FALSE(Utility::CompareArray(&list, &longer));
    EXPECT_FALSE(Utility::CompareArray<int>(&list, nullptr));

    std::set<int> target{7};
    Utility::AddRange(&target, &list);
    // The target keeps what it had, so 7 stays beside the added values.
    EXPECT_EQ(target, (std::set<int>{1, 3, 4, 7}));
    Utility::AddRange<std::set<int>, std::vector<int>>(nullptr, &list);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "AddRange without target"), 1);

    const std::map<std::string, int> prices{{"a", 3}};
    EXPECT_EQ(Utility::GetValueOrDefault(prices, "a", -1), 3);
    EXPECT_EQ(Utility::GetValueOrDefault(prices, "b", -1), -1);
    world.AllowError("Utility:");
    world.ExpectNoErrors();
}

TEST(Utility, RandomPicksAreUniformAndAnEmptyCollectionDrawsNothing) {
    std::mt19937& random = Kitforge::ExtensionMethods::CollectionRandom();
    // A fixed seed makes the picks the same on each run, so the counts below cannot fail by chance
    // on one run and pass on another.
    random.seed(11);
    EXPECT_EQ(Utility::GetRandom(std::vector<int>{42}), 42);

    // A copy of the whole generator state. Comparing it afterwards shows that the two empty picks
    // used up no random number, so they do not shift later results.
    const std::mt19937 before = random;
    EXPECT_EQ(Utility::GetRandom(std::vector<int>{}), 0);
    EXPECT_EQ(Utility::GetRandom<std::vector<std::string>>(nullptr), "");
    EXPECT_EQ(random, before);

    const std::set<char> letters{'a', 'b', 'c'};
    std::map<char, int> seen;
    for (int i = 0; i < 3000; ++i) {
        ++seen[Utility::GetRandom(letters)];
    }
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& [letter, count] : seen) {
        // 3000 draws over three letters average 1000 each with a standard deviation of about 26,
        // so a margin of 150 leaves plenty of room for a uniform pick.
        EXPECT_NEAR(count, 1000, 150) << letter;
    }
}

TEST(Utility, ShuffleMovesEveryElementWhileShuffleListMayKeepSome) {
    Kitforge::ExtensionMethods::CollectionRandom().seed(5);
    bool listKeptOne = false;
    for (int round = 0; round < 200; ++round) {
        // Starts at 2 because a single element has nowhere to move; that size is tried on its own
        // at the end.
        for (int size = 2; size <= 6; ++size) {
            std::vector<int> original(size);
            // Each value equals its index, so finding i at position i means that the element has
            // not moved.
            std::iota(original.begin(), original.end(), 0);
            std::vector<int> moved = original;
            Utility::Shuffle(moved);
            for (int i = 0; i < size; ++i) {
                ASSERT_NE(moved[i], i) << "size " << size;
            }
            std::vector<int> shuffled = original;
            Utility::ShuffleList(shuffled);
            std::vector<int> sorted = shuffled;
            std::sort(sorted.begin(), sorted.end());
            // Sorting brings back the original, so the shuffle lost and doubled nothing.
            ASSERT_EQ(sorted, original);
            for (int i = 0; i < size; ++i) {
                listKeptOne = listKeptOne || shuffled[i] == i;
            }
        }
    }
    // One element left in place in any of the 1000 shuffles is enough.
    EXPECT_TRUE(listKeptOne);
    std::vector<int> one{9};
    Utility::Shuffle(one);
    Utility::ShuffleList(one);
    EXPECT_EQ(one, std::vector<int>{9});
}

TEST(Utility, TheClockCountsFromTheFirstDayOfYearOne) {
    const double seconds = Utility::GetCurrentTimeSecond();
    const double unixSeconds = static_cast<double>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    // From the first day of year 1 to the start of 1970 is 719162 days, times 86400 seconds. The
    // tolerance covers the moment that passes between the two clock readings.
    EXPECT_NEAR(seconds - unixSeconds, 62135596800.0, 5.0);
    EXPECT_NEAR(Utility::GetCurrentTimeMillisecond() / 1000.0, seconds, 5.0);
    // The ticks are a whole number of days, so the date carries no time of day.
    EXPECT_EQ(Utility::GetCurrentDate().Ticks % Varnel::DateTime::TicksPerDay, 0);
}

} // namespace
