// The node kinds: what each one draws through the renderer and the sizes it
// reports.
#include <gtest/gtest.h>

#include "engine/assets/file_utils.h"
#include "engine/assets/texture_cache.h"
#include "engine/backend/renderer.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/bitmap_font_label.h"
#include "engine/scene/char_atlas_label.h"
#include "engine/scene/clipping_node.h"
#include "engine/scene/color_layer.h"
#include "engine/scene/draw_node.h"
#include "engine/scene/label.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_batch.h"
#include "runtime_fixture.h"

using namespace engine;
using tovel_test::RuntimeTest;

namespace {
class NodeKindsTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // Kept so that TearDown can put back the global root that the next line changes.
        savedRoot = files().assetRoot();
        files().setAssetRoot(TOVEL_FIXTURES);
    }
    void TearDown() override {
        files().setAssetRoot(savedRoot);
        // The cache outlives the test; clearing it keeps pictures loaded from the fixture folder
        // out of later ones.
        textures().clear();
        RuntimeTest::TearDown();
    }
    std::string savedRoot;
    RefPtr<Texture> sheet = make<Texture>("sheet.png", Size{100, 50});
};
} // namespace

TEST_F(NodeKindsTest, SpriteFramesSetSizeRectAndTrimOffset) {
    // A trimmed 20x10 frame of a 30x30 picture, shifted right by 2.
    auto frame = make<SpriteFrame>(sheet, Rect(10, 5, 20, 10), false, Vec2{2, 0}, Size{30, 30});
    auto s = Sprite::createFromFrame(frame.get());
    // The untrimmed size, so trimming does not change the layout.
    EXPECT_EQ(s->contentSize(), (Size{30, 30}));
    EXPECT_EQ(s->textureRect(), Rect(10, 5, 20, 10));
    scene->addChild(s);
    ticks(1);
    ASSERT_EQ(renderer.quads.size(), 1u);
    // The trimmed picture is centred in the 30x30 area and then shifted: (30 - 20) / 2 + 2 = 7
    // across and (30 - 10) / 2 = 10 up. Flipped, the shift turns round: 5 - 2 = 3.
    EXPECT_EQ(renderer.quads[0].dest, Rect(7, 10, 20, 10));
    s->setFlipX(true); // the offset mirrors with the picture
    ticks(1);
    EXPECT_EQ(renderer.quads[0].dest, Rect(3, 10, 20, 10));

    s->setTextureRect(Rect(0, 0, 50, 8)); // the bar shrinks
    EXPECT_EQ(s->contentSize(), (Size{50, 8}));
    auto other = make<Texture>("other.png", Size{4, 4});
    // Only the texture changes. The rectangle stays even though it is larger than the new 4x4
    // picture, so a caller who wants another area has to set it.
    s->setTexture(other.get());
    EXPECT_EQ(s->texture(), other.get());
    EXPECT_EQ(s->textureRect(), Rect(0, 0, 50, 8)); // kept
}

TEST_F(NodeKindsTest, QuadVerticesApplyFlipAndRotatedFrames) {
    QuadCommand q;
    q.texture = sheet.get();
    q.source = Rect(10, 0, 20, 10);
    q.dest = Rect(0, 0, 20, 10);
    q.transform = AffineTransform::translation(5, 5);
    struct Case {
        bool flipX, flipY, rotated;
        // Fractions of the 100x50 sheet, with v counted from the top: x from 10 to 30 gives 0.1 to
        // 0.3, y from 0 to 10 gives 0 to 0.2. The turned frame covers 10x20, so it ends at 0.2 and
        // 0.4.
        Vec2 bottomLeftUv, topRightUv;
    } cases[] = {
        {false, false, false, {0.1f, 0.2f}, {0.3f, 0.0f}},
        {true, false, false, {0.3f, 0.2f}, {0.1f, 0.0f}},
        {false, true, false, {0.1f, 0.0f}, {0.3f, 0.2f}},
        // Stored turned clockwise in a 10x20 area: shown bottom-left is the
        // stored top-left, shown top-right the stored bottom-right.
        {false, false, true, {0.1f, 0.0f}, {0.2f, 0.4f}},
    };
    for (auto& c : cases) {
        q.flipX = c.flipX;
        q.flipY = c.flipY;
        q.sourceRotated = c.rotated;
        QuadVertex v[4];
        quadVertices(q, v);
        // Corner 0 is the bottom left and corner 2 the top right. Flips and turned frames change
        // only the texture coordinates, so the positions are the same in all cases.
        EXPECT_EQ(v[0].position, (Vec2{5, 5}));
        EXPECT_EQ(v[2].position, (Vec2{25, 15}));
        EXPECT_NEAR(v[0].uv.x, c.bottomLeftUv.x, 1e-6);
        EXPECT_NEAR(v[0].uv.y, c.bottomLeftUv.y, 1e-6);
        EXPECT_NEAR(v[2].uv.x, c.topRightUv.x, 1e-6);
        EXPECT_NEAR(v[2].uv.y, c.topRightUv.y, 1e-6);
    }
}

TEST_F(NodeKindsTest, MissingPicturesGiveOneLineAndAnEmptySprite) {
    log::Capture cap;
    auto s = Sprite::create("nope.png");
    // A missing picture still gives a usable sprite, so callers need no null check; it just draws
    // nothing.
    ASSERT_TRUE(s);
    EXPECT_EQ(cap.lines().size(), 1u);
    EXPECT_EQ(s->texture(), nullptr);
    scene->addChild(s);
    ticks(1);
    EXPECT_TRUE(renderer.ops.empty());
    auto real = Sprite::create("glyphs.png");
    EXPECT_EQ(real->contentSize(), (Size{32, 16}));
}

TEST_F(NodeKindsTest, SpriteBatchDrawsItsSheetInOneCall) {
    auto batch = SpriteBatch::createFromTexture(sheet.get());
    for (int i = 0; i < 3; ++i) batch->addChild(Sprite::createFromTexture(sheet.get(), Rect(0, 0, 10, 10)), i);
    auto hidden = Sprite::createFromTexture(sheet.get());
    hidden->setVisible(false);
    batch->addChild(hidden);
    auto foreign = make<Texture>("foreign.png", Size{8, 8});
    // A sprite with another texture cannot join the batch call and gets a quad of its own, drawn
    // last because of its order of 10.
    batch->addChild(Sprite::createFromTexture(foreign.get()), 10);
    scene->addChild(batch);
    ticks(1);
    // The batch holds three sprites: the hidden one is left out of the count.
    EXPECT_EQ(renderer.ops, (std::vector<std::string>{"batch n=3", "quad a=255"}));
}

TEST_F(NodeKindsTest, LabelsKnowTheirContentSize) {
    auto sys = Label::create("Hi é", "", 20);
    EXPECT_EQ(sys->contentSize(), (Size{50, 25})); // 3 ASCII x 10 + 1 x 20
    sys->setString("a\nbcd");
    // The longest line sets the width, 3 x 10 = 30, and two lines of 25 make the height.
    EXPECT_EQ(sys->contentSize(), (Size{30, 50}));
    scene->addChild(sys);
    ticks(1);
    EXPECT_EQ(renderer.ops, (std::vector<std::string>{"text a\nbcd"}));

    auto bm = BitmapFontLabel::create("AB\nA", "glyphs.fnt");
    // B starts at 7 and is 5 wide, which gives 12; two lines of 10 give the height. The y axis
    // points up, so the first line sits at 10 and the second at 0.
    EXPECT_EQ(bm->contentSize(), (Size{12, 20}));
    bm->setPosition(0, 0);
    bm->setAnchorPoint({0, 0});
    scene->addChild(bm);
    ticks(1);
    ASSERT_EQ(renderer.quads.size(), 3u);
    EXPECT_EQ(renderer.quads[0].dest, Rect(0, 10, 6, 8));
    EXPECT_EQ(renderer.quads[1].dest, Rect(7, 13, 5, 6)); // kerned by -1
    EXPECT_EQ(renderer.quads[2].dest, Rect(0, 0, 6, 8));
    EXPECT_EQ(renderer.quads[1].source, Rect(8, 0, 5, 6));

    // A 30x16 picture of 3x8 cells: ten a row, two rows, from '0'.
    auto atlas = CharAtlasLabel::create("0:9", "digits.png", 3, 8, '0');
    EXPECT_EQ(atlas->contentSize(), (Size{9, 8}));
    // Takes the other labels away, so the quads counted next belong to the atlas label alone.
    scene->removeAllChildren();
    scene->addChild(atlas);
    ticks(1);
    ASSERT_EQ(renderer.quads.size(), 3u);
    EXPECT_EQ(renderer.quads[0].source, Rect(0, 0, 3, 8));
    EXPECT_EQ(renderer.quads[1].source, Rect(0, 8, 3, 8)); // ':' is cell 10: second row
    // '9' is cell 9, the last of the first row: 9 x 3 = 27.
    EXPECT_EQ(renderer.quads[2].source, Rect(27, 0, 3, 8));
    EXPECT_EQ(renderer.quads[2].dest, Rect(6, 0, 3, 8));

    log::Capture cap;
    auto missing = BitmapFontLabel::create("A", "none.fnt");
    EXPECT_EQ(missing->contentSize(), (Size{0, 0}));
    EXPECT_GE(cap.lines().size(), 1u);
}

TEST_F(NodeKindsTest, ClippingNodeWrapsItsChildrenInTheStencil) {
    auto stencil = DrawNode::create();
    stencil->drawRect(Rect(0, 0, 10, 10), {9, 0, 0, 255});
    auto clip = ClippingNode::create(stencil.get());
    clip->addChild(ColorLayer::create({1, 0, 0, 255}, 5, 5));
    scene->addChild(clip);
    EXPECT_TRUE(stencil->isRunning()); // enters with the clipping node
    ticks(1);
    // The mask has to be drawn between "clip" and "content", and the children before "endclip";
    // any other order would mask the wrong shapes.
    EXPECT_EQ(renderer.ops, (std::vector<std::string>{"clip", "poly r=9 a=255", "content", "poly r=1 a=255", "endclip"}));
    EXPECT_EQ(renderer.openClips(), 0);

    clip->setStencil(nullptr); // an empty mask shows nothing ...
    // Replacing the stencil also takes the old one out of the running scene.
    EXPECT_FALSE(stencil->isRunning());
    ticks(1);
    EXPECT_TRUE(renderer.ops.empty());
    clip->setInverted(true); // ... or, inverted, everything
    ticks(1);
    EXPECT_EQ(renderer.ops, (std::vector<std::string>{"poly r=1 a=255"}));

    log::Capture cap;
    clip->setAlphaThreshold(2);
    // Brought back to the upper limit of 1 and logged, rather than refused.
    EXPECT_EQ(clip->alphaThreshold(), 1);
    EXPECT_EQ(cap.lines().size(), 1u);
}

TEST_F(NodeKindsTest, DrawNodeShapesAndBadPolygon) {
    auto d = DrawNode::create();
    d->drawDot({0, 0}, 3, {1, 0, 0, 255});
    d->drawSegment({0, 0}, {10, 0}, 1, {2, 0, 0, 255});
    d->drawPolygon({{0, 0}, {0, 640}, {960, 640}, {960, 0}}, Color4::fromFloat(0, 0, 0, 0.6f));
    log::Capture cap;
    // Two points enclose no area, so the shape is logged and dropped, and the count stays at 3.
    d->drawPolygon({{0, 0}, {1, 1}}, {3, 0, 0, 255});
    EXPECT_EQ(cap.lines().size(), 1u);
    EXPECT_EQ(d->shapeCount(), 3u);
    scene->addChild(d);
    ticks(1);
    ASSERT_EQ(renderer.polygons.size(), 3u);
    // The third shape is the polygon given in floats: 0.6 x 255 = 153.
    EXPECT_EQ(renderer.polygons[2].fill.a, 153);
    // The segment is a bar of half width 1 around the line.
    EXPECT_EQ(renderer.polygons[1].points[0], (Vec2{0, -1}));
    EXPECT_EQ(renderer.polygons[1].points[2], (Vec2{10, 1}));
}

TEST_F(NodeKindsTest, ParticlesAreDeterministicAndFollowTheirLife) {
    ParticleConfig c;
    c.maxParticles = 20;
    c.duration = 0.5f;
    c.life = 1;
    c.lifeVariance = 0.5f;
    c.speed = 100;
    c.speedVariance = 20;
    c.angleVariance = 180;
    c.gravity = {0, -50};
    // Installs a new generator before the system is created, so each run draws its numbers from
    // the start of the seed's sequence.
    auto run = [&](long seed) {
        setRandom(std::make_shared<Rand48>(seed));
        auto p = ParticleSystem::create(c);
        scene->addChild(p);
        ticks(10);
        std::vector<Vec2> where;
        for (auto& q : p->particles()) where.push_back(q.pos);
        p->removeFromParent();
        return where;
    };
    auto a = run(7), b = run(7), other = run(8);
    // Drops the seeded generator; the checks below rest on limits that hold for whatever numbers
    // are drawn.
    setRandom(nullptr);
    // The rate comes from 20 particles over a life of 1 s. Ten frames give 3.33, and only whole
    // particles appear.
    EXPECT_EQ(a.size(), 3u); // 20 a second for 1/6 s
    EXPECT_EQ(a, b);
    EXPECT_NE(a, other);

    auto p = ParticleSystem::create(c);
    scene->addChild(p);
    ticks(60);
    EXPECT_FALSE(p->isActive()); // emission ended after 0.5 s
    // 20 a second for 0.5 s gives at most 10.
    EXPECT_LE(p->particleCount(), 10u);
    ticks(60);
    // The last particle is born by 0.5 s and lives 1.5 s at most, so none is left at 2 s, which is
    // tick 120.
    EXPECT_EQ(p->particleCount(), 0u);
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    ticks(30);
    EXPECT_GT(p->particleCount(), 0u);
    p->stopSystem();
    // Stopping ends the emission but lets living particles run out; 120 frames are more than the
    // longest life of 1.5 s.
    ticks(120);
    EXPECT_EQ(p->particleCount(), 0u);

    log::Capture cap;
    auto broken = ParticleSystem::create(std::string("missing.plist"));
    EXPECT_FALSE(broken->isActive());
    EXPECT_GE(cap.lines().size(), 1u);
}

TEST_F(NodeKindsTest, FreeParticlesStayBehindGroupedOnesFollow) {
    ParticleConfig c;
    // With one slot, a rate of 100 a second fills it in the first frame, and the life of 10 s
    // keeps that same particle through the move.
    c.maxParticles = 1;
    c.life = 10;
    c.emissionRate = 100;
    c.startSize = 4;
    for (auto type : {ParticleSystem::PositionType::Free, ParticleSystem::PositionType::Grouped}) {
        auto p = ParticleSystem::create(c);
        p->setPositionType(type);
        p->setPosition(100, 100);
        scene->addChild(p);
        ticks(1);
        ASSERT_EQ(p->particleCount(), 1u);
        p->setPosition(300, 100);
        ticks(1);
        ASSERT_EQ(renderer.quads.size(), 1u);
        // Applying the quad's transform to its local origin gives the place in the scene, where
        // the two kinds differ: 100 for the particle left behind, 300 for the one that follows.
        float x = renderer.quads[0].transform.apply({0, 0}).x; // the particle's centre
        EXPECT_NEAR(x, type == ParticleSystem::PositionType::Free ? 100 : 300, 1e-3);
        // Leaves the scene empty for the next kind, which again expects exactly one quad.
        p->removeFromParent();
    }
}
