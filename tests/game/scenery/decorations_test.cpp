// The decorations the loader builds from the "decorate" group: their
// pictures by world (and by "worldid"), where they are drawn and which lists
// hold them; the branch's half picture in the first world and its mirror.
#include "engine/scene/sprite_batch.h"
#include "game/mechanisms/e_light.h"
#include "tests/game/scenery/scenery_fixture.h"

namespace {

// One row of the table behind DecorationPictures: what the map asks for, and the class, picture,
// parent and order that must come of it. The test loads a level with that single object and
// compares the built entity with the row. The tests after it use levels of their own for what a
// row cannot express: the part of the picture shown, mirroring and a level with every kind at
// once.
struct PictureCase {
    int level;             // decides the world index
    const char* type;
    const char* worldid;   // "" for none
    const char* kind;      // class built
    const char* picture;   // registered name of its picture
    bool inRoleBatch;      // else on the level layer
    int z;
};

// The world index is (level - 1) / 15, so levels 1, 16, 31, 46 and 61 give 0 to 4. Numbered
// pictures use the index plus one: grass at level 20 has index 1 and shows cirrus2. A "worldid"
// replaces that number directly, as in cirrus3 for "3".
const PictureCase kPictures[] = {
    {1, "grass", "", "eGrass", "test/cirrus1.png", true, 20},
    {1, "grass", "3", "eGrass", "test/cirrus3.png", true, 20},
    {20, "grass", "", "eGrass", "test/cirrus2.png", true, 20},
    {20, "grass", "3", "eGrass", "test/cirrus3.png", true, 20},
    {16, "chunk", "", "eChunk", "test/stone1.png", true, 19},  // world 2
    {31, "chunk", "", "eChunk", "test/chunk.png", true, 19},   // world 3
    {16, "chunk", "3", "eChunk", "test/stone1.png", true, 19}, // a stone ignores "worldid"
    {1, "chunkgrass1", "", "eChunkGrass1", "test/chunkgrass1.png", true, 21},
    {1, "chunkgrass6", "", "eChunkGrass6", "test/chunkgrass6.png", true, 21},
    {1, "chunkgrass7", "", "eChunkGrass7", "test/chunkgrass7.png", true, 22},
    {1, "chunkshadow", "", "eChunkShadow", "chunkshadow.png", false, 20},
    {61, "branch", "", "eBranch", "test/branch5.png", true, 21},
    {61, "branch", "2", "eBranch", "test/branch2.png", true, 21},
    {1, "light", "", "eLight", "forelight1.png", false, 20},
    {1, "light", "6", "eLight", "forelight6.png", false, 20},
    {46, "light", "", "eLight", "forelight4.png", false, 20},
};

class DecorationPictures : public SceneryTest, public ::testing::WithParamInterface<PictureCase> {};

} // namespace

TEST_P(DecorationPictures, PictureByWorldParentAndLists) {
    const PictureCase& c = GetParam();
    MapObject::Properties props;
    // With an empty string the property is left out altogether, which is not the same as passing
    // it empty.
    if (*c.worldid) props.push_back({"worldid", c.worldid});
    GameScene* scene = loadLevel(c.level, {}, {MapObject(c.type, 200, 33, 32, 32, props)});
    ASSERT_NE(scene, nullptr);
    Origin* e = findKind(scene, c.kind);
    ASSERT_NE(e, nullptr) << c.kind << " was not built";
    EXPECT_EQ(pictureOf(e), c.picture);
    // The cast gives both branches one pointer type; the batch and the scene are different node
    // classes.
    EXPECT_EQ(e->parent(), c.inRoleBatch ? static_cast<engine::Node*>(scene->rolebatch) : scene);
    EXPECT_EQ(e->zOrder(), c.z);
    EXPECT_EQ(e->position(), engine::Vec2(200, 33));
    EXPECT_EQ(e->anchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(objects.contains(e), std::string(c.kind) == "eLight") << "only lights are updated";
    EXPECT_FALSE(collisions.contains(e)) << "scenery takes no part in overlap tests";
    // A "worldid" must affect only its own object. At level 20 the index has to be 1 afterwards,
    // even in the row that asks for world 3.
    EXPECT_EQ(sGlobal::bigworldnum, (c.level - 1) / 15) << "the world index is restored after building";
}

INSTANTIATE_TEST_SUITE_P(Cases, DecorationPictures, ::testing::ValuesIn(kPictures));

TEST_F(SceneryTest, TheFirstWorldsBranchShowsItsLowerHalfAndFlipMirrors) {
    // Level 1 lies in the first world and 16 in the second, so the same two branches are seen once
    // halved and once whole.
    for (int level : {1, 16}) {
        SCOPED_TRACE(level);
        GameScene* scene = loadLevel(level, {},
                                     {MapObject("branch", 100, 400, 128, 96, {{"flip", "1"}}),
                                      MapObject("branch", 300, 400, 128, 96, {{"flip", ""}})});
        ASSERT_NE(scene, nullptr);
        std::vector<Origin*> branches;
        // Relies on the entities coming in the order of the map's objects: the first is the one
        // with "flip" set to 1, the second the one with it empty.
        for (Origin* e : entitiesUnder(scene))
            if (std::string(e->kind()) == "eBranch") branches.push_back(e);
        ASSERT_EQ(branches.size(), 2u);
        for (Origin* b : branches) {
            auto* sprite = static_cast<engine::Sprite*>(b);
            // Texture rows count downwards from the top, so starting at 48 of 96 selects the lower
            // half.
            engine::Rect expected = level == 1 ? engine::Rect(0, 48, 128, 48) : engine::Rect(0, 0, 128, 96);
            EXPECT_EQ(sprite->textureRect(), expected);
            // Only the drawn part shrinks; width and height keep 128 by 96 even where half the
            // picture is shown.
            EXPECT_FLOAT_EQ(b->width, 128) << "the size stays that of the whole picture";
            EXPECT_FLOAT_EQ(b->height, 96);
        }
        EXPECT_TRUE(branches[0]->isFlipX());
        EXPECT_FALSE(branches[1]->isFlipX()) << "an empty \"flip\" is off";
        endLevel();
    }
}

TEST_F(SceneryTest, EveryDecorateKindAndTheShadowPatchAreBuilt) {
    std::vector<MapObject> all;
    for (const char* t : {"grass", "chunk", "chunkgrass1", "chunkgrass2", "chunkgrass3", "chunkgrass4", "chunkgrass5",
                          "chunkgrass6", "chunkgrass7", "chunkshadow", "branch", "light", "cloud"})
        all.emplace_back(t, 100, 33);
    // Has to exist before the level loads, or the loader's messages would be missed.
    engine::log::Capture log;
    // The shadow patch goes into the first list, apart from the "decorate" objects in the second.
    GameScene* scene = loadLevel(1, {MapObject("shadow", 400, 33)}, all);
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(log.contains("\") is not built yet")) << "a kind skipped for want of its class";
    // Looks for the entities themselves as well, because a kind could be left out without that
    // message being logged.
    for (const char* kind : {"eGrass", "eChunk", "eChunkGrass1", "eChunkGrass2", "eChunkGrass3", "eChunkGrass4",
                             "eChunkGrass5", "eChunkGrass6", "eChunkGrass7", "eChunkShadow", "eBranch", "eLight",
                             "eShadow"})
        EXPECT_NE(findKind(scene, kind), nullptr) << kind;
}
