#include "Boot.h"

#include "core/Global.h"
#include "core/InGameConsoleCustom.h"
#include "core/LogPrinter.h"
#include "core/RandomGenerator.h"
#include "core/SaveIOComponent.h"
#include "escape/CityEscapeCameraController.h"
#include "platform/Adverts.h"
#include "platform/Canvas.h"
#include "platform/Host.h"
#include "platform/AssetStore.h"
#include "platform/BoxCollider2D.h"
#include "platform/Camera.h"
#include "platform/RectTransform.h"
#include "platform/TestAdvert.h"
#include "platform/VirtualCamera.h"
#include "platform/VirtualCameraConfiner2D.h"
#include "platform/VirtualCameraDriver.h"
#include "race/RacerInput.h"
#include "race/dormant/ThirdPersonCameraController.h"
#include "race/dormant/VirtualCameraController.h"
#include "race/view/TrackCameraController.h"
#include "stages/view/CameraControl.h"
#include "stages/view/CameraMove.h"
#include "ui/DeviceControl.h"
#include "ui/InputControl.h"
#include "ui/assets/ResourcesReferenceContainer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace Vorlane {

namespace {
void Usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: vorlane [--window | --terminal | --headless] [--frames N] [--screenshot FILE] [--data DIR]\n"
                 "               [--save-dir DIR] [--trace] [--console] [--script FILE]\n"
                 "               [--adverts watch|skip|fail|none] [--seed N]\n"
                 "  --window        play in a window (the default with a display); fails without a display\n"
                 "  --terminal      play in the terminal (the default on a terminal without a display)\n"
                 "  --headless      run without a front end (the default otherwise)\n"
                 "  --frames N      run N frames, as fast as they go, then quit (headless unless a front end is asked for)\n"
                 "  --screenshot FILE  at the end write the window's last frame to FILE (.png, else BMP); implies --window\n"
                 "  --data DIR      the data folder (table assets and templates)\n"
                 "  --save-dir DIR  the folder of the save file\n"
                 "  --trace         print each milestone of the start-up as it happens\n"
                 "  --console       play from standard input: the terminal's commands, else debug console\n"
                 "                  commands, one a line (the default with a terminal and no --frames)\n"
                 "  --script FILE   run the commands of FILE, one a line, then go on; a failing line exits 2\n"
                 "  --adverts A     every advert is watched, skipped or fails to show, 3 s after it began; none: no\n"
                 "                  advert is ever ready (by default a front end plays a test advert, headless has none)\n"
                 "  --seed N        seed the game's random draws with N (0 to 4294967295), over VORLANE_SEED\n"
                 "  --help          this text\n");
}

// The idle world's frame until a map places the rig: behind and above the car at the world's
// origin, looking down on it and the road ahead.
constexpr Platform::Vec3 kIdleRigPosition{0, 8, -12};
constexpr Platform::Vec3 kIdleRigEuler{44, 0, 0};
constexpr float kIdleFieldOfView = 45;

// "CameraRig/MainCamera": the main camera with its virtual-camera driver (off until a map asks
// for a confined view) and, beside it, the virtual camera with its confiner.
void BuildCameraRig(Platform::Node& root, Quarvel::Global& global) {
    Platform::Node* rig = root.AddChild("CameraRig");
    rig->SetPosition(kIdleRigPosition);
    rig->SetEulerAngles(kIdleRigEuler);
    Platform::Node* main = rig->AddChild("MainCamera");
    global.mainCam = main->AddComponent<Platform::Camera>();
    global.mainCam->fieldOfView = kIdleFieldOfView;
    auto* driver = main->AddComponent<Platform::VirtualCameraDriver>();
    driver->SetEnabled(false);
    Platform::Node* virtualCamera = rig->AddChild("VirtualCamera");
    virtualCamera->AddComponent<Platform::VirtualCamera>();
    auto* confiner = virtualCamera->AddComponent<Platform::VirtualCameraConfiner2D>();
    // The rig's mover and zoom; a map's entry places and bounds them.
    auto* move = rig->AddComponent<Quarvel::CameraMove>();
    move->originCameraMoveData.startPosition = kIdleRigPosition;
    move->originCameraMoveData.startRotation = kIdleRigEuler;
    // The chapter map lies in the x-y plane: an upward drag moves the view down it.
    move->originCameraMoveData.yDirection = {0, -1, 0};
    move->virtualCameraConfiner = confiner;
    move->virtualCameraDriver = driver;
    move->camera = global.mainCam;
    global.cameraMove = move;
    auto* zoom = rig->AddComponent<Quarvel::CameraControl>();
    zoom->cam = global.mainCam;
    global.cameraControl = zoom;
}

// The race cameras, by index: 0 the race series, 1 never selected, 2 the stage race, 3 the
// chase. Inactive until a race shows; above the main camera in depth, so one shown takes over.
void BuildRaceCameras(Platform::Node& raceCamRoot) {
    for (const char* name : {"SeriesRaceCamera", "SpareRaceCamera", "StageRaceCamera", "ChaseCamera"}) {
        Platform::Node* node = raceCamRoot.AddChild(name);
        node->AddComponent<Platform::Camera>()->depth = 1;
        node->SetActive(false);
    }
    // Their motion; the chase brings its own.
    raceCamRoot.Child(0)->AddComponent<Quarvel::VirtualCameraController>();
    raceCamRoot.Child(1)->AddComponent<Quarvel::ThirdPersonCameraController>();
    auto* stage = raceCamRoot.Child(2)->AddComponent<Quarvel::TrackCameraController>();
    stage->UpdateMode = Quarvel::RaceCameraController::UpdateType::LateUpdate;
    // Beside the drag strip, looking across both lanes a little down, a step ahead of the car.
    stage->offset = {2, 8, -14};
    raceCamRoot.Child(2)->SetEulerAngles({28, 0, 0});
    raceCamRoot.Child(3)->AddComponent<Quarvel::CityEscapeCameraController>();
    // Above and behind the lanes, looking down on the road the chase runs along.
    raceCamRoot.Child(3)->SetEulerAngles({40, 0, 0});
}

} // namespace

void ApplySeed(const BootOptions& options) {
    if (!options.seed) return;
    Quarvel::RandomGenerator::SetSeed(*options.seed);
    Quarvel::LogPrinter::Info("random seed: " + std::to_string(*options.seed) + " (--seed)");
}

void RegisterScenes(Platform::Host& host) {
    host.RegisterScene("Launch", [](Platform::Host& h) { h.CreateNode("Launcher")->AddComponent<Quarvel::Launcher>(); });
    host.RegisterScene("Game", [](Platform::Host& h) {
        Platform::Node* root = h.CreateNode("Global");
        auto* global = root->AddComponent<Quarvel::Global>();
        global->gameShortenedName = "vorlane";
        global->pointerRouter = &h.Pointers();
        // The racers' input: the drag race registers the player's car at the go.
        root->AddComponent<Quarvel::RacerInput>();
        // One overlay canvas; the five layer roots are its children in layer order, so later
        // layers draw and take touches above earlier ones.
        global->uiRoot = root->AddChild("UIRoot");
        global->uiRoot->AddComponent<Platform::Canvas>();
        // Each layer stretches over the screen, so a stretched window fills it.
        auto layer = [&](const char* name) {
            Platform::Node* node = global->uiRoot->AddChild(name);
            auto* rect = node->AddComponent<Platform::RectTransform>();
            rect->SetAnchors({0, 0}, {1, 1});
            rect->sizeDelta = {0, 0};
            return node;
        };
        global->uiUnderRoot = layer("Under");
        global->uiNormalRoot = layer("Normal");
        global->uiFixedRoot = layer("Fixed");
        global->uiPopupRoot = layer("PopUp");
        global->uiOtherRoot = layer("Other");
        BuildCameraRig(*root, *global);
        global->raceCamRoot = root->AddChild("RaceCamRoot");
        BuildRaceCameras(*global->raceCamRoot);
        // The device and touch bridges; the screen never sleeps from their wake.
        global->deviceControl = root->AddComponent<Quarvel::DeviceControl>();
        global->inputControl = root->AddComponent<Quarvel::InputControl>();
        // The key table of the data folder; a fault in it fails the start (AddRootAssets).
        auto* keys = root->AddComponent<Quarvel::ResourcesReferenceContainer>();
        keys->Load(h.Assets().Root());
        global->resourcesReferenceContainer = keys;
        root->AddChild("InGameConsole")->AddComponent<Quarvel::InGameConsoleCustom>();
    });
}

std::optional<int> ParseFlags(int argc, const char* const* argv, BootOptions& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char* flag) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "vorlane: %s needs a value\n", flag);
                return nullptr;
            }
            return argv[++i];
        };
        // An empty folder name would quietly mean the working folder or the default one.
        auto folder = [&](const char* flag) -> const char* {
            const char* v = value(flag);
            if (v != nullptr && *v == '\0') {
                std::fprintf(stderr, "vorlane: %s needs a folder, not an empty name\n", flag);
                Usage(stderr);
                return nullptr;
            }
            return v;
        };
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        } else if (arg == "--frames") {
            const char* v = value("--frames");
            if (v == nullptr) return 2;
            char* end = nullptr;
            errno = 0;
            long n = std::strtol(v, &end, 10);
            if (*v == '\0' || *end != '\0' || n < 0 || errno == ERANGE) {
                std::fprintf(stderr, "vorlane: --frames needs a whole number of frames, not '%s'\n", v);
                Usage(stderr);
                return 2;
            }
            options.frames = n;
        } else if (arg == "--data") {
            const char* v = folder("--data");
            if (v == nullptr) return 2;
            options.dataDir = v;
        } else if (arg == "--save-dir") {
            const char* v = folder("--save-dir");
            if (v == nullptr) return 2;
            options.saveDir = v;
        } else if (arg == "--trace") {
            options.trace = true;
        } else if (arg == "--console") {
            options.console = true;
        } else if (arg == "--window" || arg == "--terminal" || arg == "--headless") {
            const FrontEnd asked = arg == "--window" ? FrontEnd::Window : arg == "--terminal" ? FrontEnd::Terminal : FrontEnd::Headless;
            if (options.frontEnd && *options.frontEnd != asked) {
                std::fprintf(stderr, "vorlane: --%s and %s cannot go together\n", FrontEndName(*options.frontEnd), arg.c_str());
                Usage(stderr);
                return 2;
            }
            options.frontEnd = asked;
        } else if (arg == "--screenshot") {
            const char* v = value("--screenshot");
            if (v == nullptr) return 2;
            if (*v == '\0') {
                std::fprintf(stderr, "vorlane: --screenshot needs a file name\n");
                Usage(stderr);
                return 2;
            }
            options.screenshot = v;
        } else if (arg == "--adverts") {
            const char* v = value("--adverts");
            if (v == nullptr) return 2;
            const std::string a = v;
            using A = BootOptions::Adverts;
            if (a == "watch") options.adverts = A::Watch;
            else if (a == "skip") options.adverts = A::Skip;
            else if (a == "fail") options.adverts = A::Fail;
            else if (a == "none") options.adverts = A::None;
            else {
                std::fprintf(stderr, "vorlane: --adverts takes watch, skip, fail or none, not '%s'\n", v);
                Usage(stderr);
                return 2;
            }
        } else if (arg == "--seed") {
            const char* v = value("--seed");
            if (v == nullptr) return 2;
            options.seed = Quarvel::RandomGenerator::ParseSeed(v);
            if (!options.seed) {
                std::fprintf(stderr, "vorlane: --seed needs a whole number from 0 to 4294967295, not '%s'\n", v);
                Usage(stderr);
                return 2;
            }
        } else if (arg == "--script") {
            const char* v = value("--script");
            if (v == nullptr) return 2;
            options.script = v;
        } else {
            std::fprintf(stderr, "vorlane: unknown flag '%s'\n", arg.c_str());
            Usage(stderr);
            return 2;
        }
    }
    return std::nullopt;
}

std::unique_ptr<Platform::TestAdvert> SetUpAdverts(Platform::Host& host, const BootOptions& options, bool frontEnd) {
    Platform::Adverts& adverts = Platform::Adverts::Instance();
    adverts.Reset();
    if (!options.adverts) {
        if (!frontEnd) return nullptr;
        adverts.SetAvailable(true);
        return std::make_unique<Platform::TestAdvert>(host, adverts);
    }
    using A = BootOptions::Adverts;
    adverts.SetAvailable(*options.adverts != A::None);
    const Platform::AdOutcome outcome = *options.adverts == A::Watch  ? Platform::AdOutcome::Watched
                                        : *options.adverts == A::Skip ? Platform::AdOutcome::Skipped
                                                                      : Platform::AdOutcome::Failed;
    // As long as the test advert would play, in frames of 1/60 s.
    adverts.SetDefault(outcome, static_cast<int>(Platform::TestAdvert::Seconds * 60));
    return nullptr;
}

bool EverySaveFailed() { return Quarvel::SaveIOComponent::failedThisRun > 0 && Quarvel::SaveIOComponent::writtenThisRun == 0; }

} // namespace Vorlane
