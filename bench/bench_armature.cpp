// 12 armatures of 30 bones each, playing a looping movement, updated and drawn every frame.
// The limit, timed in the same run, is a minimal GL batch: one batch node drawing as many moving
// sprites (360) of the same texture. Counter per_batch_frame is the ratio of the two.
#include "bench/BenchGL.h"
#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/armature/VeArmatureDataManager.h"
#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeDirector.h"
#include "engine/core/VeFileUtils.h"
#include "engine/render/VeSprite.h"
#include "engine/sprites/VeSpriteBatchNode.h"
#include "engine/sprites/VeSpriteFrame.h"
#include "engine/sprites/VeSpriteFrameCache.h"
#include "platform/image/Image.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace ve;
using namespace ve::extension;

namespace {

// Thirty bones per armature times twelve armatures gives 360, the count the batch limit below
// draws as sprites.
constexpr int kArmatures = 12;
constexpr int kBones = 30;
// One 60 Hz frame, the step every armature update advances by.
constexpr float kFrame = 1.0f / 60;

// A file that cannot be opened is skipped without a report; a missing export is only noticed
// later, when the armature is created.
void writeFile(const std::string& path, const std::string& bytes)
{
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// A 16 x 16 sheet of one frame and an export whose 30 bones hang in a chain of six arms of five,
// each bone turning back and forth over a 40-frame loop. Returns the export's path.
std::string writeExport(const std::string& dir)
{
    // The result is ignored, so a folder left by an earlier run with the same process id is simply
    // reused.
    mkdir(dir.c_str(), 0755);
    // Every channel of every pixel is 200, so the limb draws as one flat, partly transparent tint;
    // the encoder's error text is not checked.
    std::vector<std::uint8_t> rgba(16 * 16 * 4, 200), png;
    std::string error;
    platform::encodePng(rgba.data(), 16, 16, png, error);
    writeFile(dir + "/limb.png", std::string(png.begin(), png.end()));
    writeFile(dir + "/limb.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>"
              "<key>limb.png</key><dict><key>frame</key><string>{{0,0},{16,16}}</string><key>offset</key>"
              "<string>{0,0}</string><key>rotated</key><false/><key>sourceSize</key><string>{16,16}</string>"
              "</dict></dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName"
              "</key><string>limb.png</string></dict></dict></plist>\n");
    std::string bones, tracks;
    for (int i = 0; i < kBones; ++i) {
        const std::string name = "b" + std::to_string(i);
        // Every fifth bone starts a new arm with no parent, and each other bone hangs from the one
        // before it: b5 is a root, and b7's parent is b6.
        const std::string parent = i % 5 == 0 ? "" : "b" + std::to_string(i - 1);
        // Roots sit i * 6 along x (b5 at 30), children 12 past their parent, and z = i gives each
        // bone its own draw order.
        bones += std::string(i ? ", " : "") + "{\"name\": \"" + name + "\", \"parent\": \"" + parent +
                 "\", \"x\": " + (i % 5 == 0 ? std::to_string(i * 6) : "12") + ", \"y\": 0, \"z\": " +
                 std::to_string(i) + ", \"kX\": 0, \"kY\": 0, \"cX\": 1, \"cY\": 1, \"display_data\": [{\"displayType\": "
                 "0, \"name\": \"limb.png\", \"skin_data\": [{\"x\": 0, \"y\": 0, \"cX\": 1, \"cY\": 1, \"kX\": 0, "
                 "\"kY\": 0}]}]}";
        // Each track has keys at frames 0, 20 and 39, turning the bone to kX 0.4, kY -0.4 at frame
        // 20 and back, inside the 40-frame looping movement.
        tracks += std::string(i ? ", " : "") + "{\"name\": \"" + name +
                  "\", \"dl\": 0, \"frame_data\": [{\"fi\": 0, \"dI\": 0}, {\"fi\": 20, \"dI\": 0, \"kX\": 0.4, "
                  "\"kY\": -0.4, \"twE\": 3}, {\"fi\": 39, \"dI\": 0}]}";
    }
    writeFile(dir + "/rig.ExportJson",
              "{\"armature_data\": [{\"name\": \"rig\", \"version\": 1.1, \"bone_data\": [" + bones +
                  "]}], \"animation_data\": [{\"name\": \"rig\", \"mov_data\": [{\"name\": \"run\", \"dr\": 40, "
                  "\"to\": 0, \"drTW\": 40, \"lp\": true, \"mov_bone_data\": [" +
                  tracks + "]}]}], \"config_file_path\": [\"limb.png\"]}");
    return dir + "/rig.ExportJson";
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_Armatures12x30UpdateAndDraw(benchmark::State& state)
{
    if (!bench::benchSurface()) {
        state.SkipWithError("no GL surface");
        return;
    }
    VeDirector::sharedDirector();
    // A pool of its own catches the autoreleases of the creates below; it is popped only after
    // everything is released.
    VePoolManager::sharedPoolManager()->push();
    bench::pixelProjection();
    // The process id keeps two runs at once from writing the same folder.
    const std::string dir = "/tmp/velm_bench_armature_" + std::to_string(getpid());
    const std::string path = writeExport(dir);
    // The export names its sheet relative to its folder, which must be a resource folder.
    VeFileUtils::sharedFileUtils()->addSearchPath(dir.c_str());
    VeArmatureDataManager::instance()->addArmatureFile(path.c_str());

    // The root holds all twelve armatures, so releasing it at the end frees them.
    auto* root = new VeNode();
    std::vector<VeArmature*> armatures;
    for (int i = 0; i < kArmatures; ++i) {
        VeArmature* armature = VeArmature::create("rig");
        if (!armature) {
            state.SkipWithError("the armature did not load");
            root->release();
            return;
        }
        // Six columns 80 apart from x = 100, two rows 200 apart from y = 150: armature 7 stands at
        // (180, 350).
        armature->setPosition(VePoint(static_cast<float>(80 * (i % 6) + 100), static_cast<float>(200 * (i / 6) + 150)));
        armature->getAnimation()->play("run");
        root->addChild(armature);
        armatures.push_back(armature);
    }

    const auto armatureStart = std::chrono::steady_clock::now();
    // Each iteration steps every armature one frame, then draws the tree; glFinish waits for the
    // GPU so that drawing time falls inside the measurement.
    for (auto _ : state) {
        for (VeArmature* armature : armatures) armature->update(kFrame);
        glClear(GL_COLOR_BUFFER_BIT);
        root->visit();
        glFinish();
    }
    const double armatureSeconds = secondsSince(armatureStart);
    // Items are bones advanced: 360 per frame.
    state.SetItemsProcessed(state.iterations() * kArmatures * kBones);

    // The same number of quads of the same texture through one batch node, every sprite moved
    // each frame so that every quad is written again.
    VeSpriteFrame* frame = VeSpriteFrameCache::instance()->getSpriteFrameByName("limb.png");
    // The capacity matches the sprite count, so adding the 360 children never grows the batch.
    VeSpriteBatchNode* batch = VeSpriteBatchNode::createWithTexture(frame->getTexture(), kArmatures * kBones);
    std::vector<VeSprite*> sprites;
    for (int i = 0; i < kArmatures * kBones; ++i) {
        VeSprite* sprite = VeSprite::createWithSpriteFrame(frame);
        batch->addChild(sprite);
        sprites.push_back(sprite);
    }
    auto* batchRoot = new VeNode();
    batchRoot->addChild(batch);
    int tick = 0;
    const auto batchStart = std::chrono::steady_clock::now();
    // The limit runs exactly as many frames as the armature loop did, so the two times compare
    // like with like.
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i, ++tick) {
        for (size_t k = 0; k < sprites.size(); ++k)
            sprites[k]->setPosition(VePoint(static_cast<float>(k % 40 * 24 + tick % 7), static_cast<float>(k / 40 * 24)));
        glClear(GL_COLOR_BUFFER_BIT);
        batchRoot->visit();
        glFinish();
    }
    const double batchSeconds = secondsSince(batchStart);
    // A value above 1 means the armatures cost more per frame than the batch; the guard avoids
    // dividing by zero.
    if (batchSeconds > 0) state.counters["per_batch_frame"] = armatureSeconds / batchSeconds;

    batchRoot->release();
    root->release();
    VeArmatureDataManager::purge();
    VePoolManager::sharedPoolManager()->pop();
    // The three files go first because rmdir only removes an empty folder.
    std::remove((dir + "/rig.ExportJson").c_str());
    std::remove((dir + "/limb.plist").c_str());
    std::remove((dir + "/limb.png").c_str());
    rmdir(dir.c_str());
}
BENCHMARK(BM_Armatures12x30UpdateAndDraw)->Unit(benchmark::kMicrosecond);

} // namespace
