// One line per entity kind. When a kind's class lands: include its header
// and put makeKind<Class> (and its property reader, if any) into its line.
#include "game/level/kind_registry.h"

#include "engine/core/log.h"
#include "game/actors/e_butcher.h"
#include "game/actors/e_cook.h"
#include "game/actors/e_enemy.h"
#include "game/actors/e_maidservant.h"
#include "game/actors/e_scarecrow.h"
#include "game/actors/grandpa.h"
#include "game/actors/hero.h"
#include "game/actors/small_bird.h"
#include "game/mechanisms/door_inside.h"
#include "game/mechanisms/e_bed.h"
#include "game/mechanisms/e_branch.h"
#include "game/mechanisms/e_chunk.h"
#include "game/mechanisms/e_chunk_grass.h"
#include "game/mechanisms/e_chunk_shadow.h"
#include "game/mechanisms/e_dizziness.h"
#include "game/mechanisms/e_eye.h"
#include "game/mechanisms/e_frozen.h"
#include "game/mechanisms/e_gate.h"
#include "game/mechanisms/e_grass.h"
#include "game/mechanisms/e_hammer.h"
#include "game/mechanisms/e_hide_body.h"
#include "game/mechanisms/e_key.h"
#include "game/mechanisms/e_ladder.h"
#include "game/mechanisms/e_light.h"
#include "game/mechanisms/e_rift.h"
#include "game/mechanisms/e_ruin.h"
#include "game/mechanisms/e_scarecrow_shadow.h"
#include "game/mechanisms/e_shadow.h"
#include "game/mechanisms/e_shoe.h"
#include "game/mechanisms/e_spell_book.h"
#include "game/mechanisms/e_trampoline.h"
#include "game/mechanisms/e_tread.h"
#include "game/mechanisms/e_wall_rift.h"
#include "game/mechanisms/e_wall_tread.h"
#include "game/mechanisms/e_wood_box.h"
#include "game/mechanisms/triangle.h"
#include "game/mechanisms/triangle_fragment.h"

namespace {

// These two sets keep the rows of one group in step: a bit added here reaches the maidservant,
// butcher and cook together, or the key, hammer, dizziness and spellbook. The scarecrow spells its
// bits out because it takes the enemy readings without kEntrySequence, so a change to kEnemy does
// not reach it.
constexpr unsigned kEnemy = kReadsEnemy | kReadsCommon | kEntrySequence;
constexpr unsigned kItem = kReadsCommon | kHidesEffect;

// The "role" group. "clown" and the hidden things ("shoes", "glove",
// "helmet", "clothes", "pants") are handled by the loader itself.
KindEntry roleKinds[] = {
    {"hero", "Hero", makeKind<Hero>, nullptr, kReadsCommon},
    {"scarecrow", "eScarecrow", makeKind<eScarecrow>, readEnemyProps, kReadsEnemy | kReadsCommon},
    {"scarecrowshadow", "eScarecrowShadow", makeKind<eScarecrowShadow>, nullptr, kPositionOnly},
    {"maidservant", "eMaidservant", makeKind<eMaidservant>, readEnemyProps, kEnemy},
    {"butcher", "eButcher", makeKind<eButcher>, readEnemyProps, kEnemy},
    {"cook", "eCook", makeKind<eCook>, readEnemyProps, kEnemy},
    {"bird", "SmallBird", makeKind<SmallBird>, nullptr, kPositionOnly},
    {"door", "DoorInside", makeKind<DoorInside>, nullptr, kPositionOnly},
    {"key", "eKey", makeKind<eKey>, nullptr, kItem},
    {"hammer", "eHammer", makeKind<eHammer>, readHammerProps, kItem},
    {"dizziness", "eDizziness", makeKind<eDizziness>, readDizzinessProps, kItem},
    {"spellbook", "eSpellBook", makeKind<eSpellBook>, readSpellBookProps, kItem},
    {"ruin", "eRuin", makeKind<eRuin>, nullptr, kPositionOnly},
    {"eye", "eEye", makeKind<eEye>, nullptr, kPositionOnly},
    {"toolshoe", "eShoe", makeKind<eShoe>, nullptr, kPositionOnly},
    {"toolhidebody", "eHideBody", makeKind<eHideBody>, nullptr, kPositionOnly},
    {"frozen", "eFrozen", makeKind<eFrozen>, nullptr, kPositionOnly},
    {"triangle1", "TriangleOne", makeKind<TriangleOne>, nullptr, kPositionOnly},
    {"triangle2", "TriangleTwo", makeKind<TriangleTwo>, nullptr, kPositionOnly},
    {"triangle3", "TriangleThree", makeKind<TriangleThree>, nullptr, kPositionOnly},
    {"rift", "eRift", makeKind<eRift>, nullptr, kReadsCommon},
    {"wallrift", "eWallRift", makeKind<eWallRift>, nullptr, kReadsCommon | kBarrier},
    {"woodbox", "eWoodBox", makeKind<eWoodBox>, nullptr, kReadsCommon | kBarrierFirst},
    {"bed", "eBed", makeKind<eBed>, readBedProps, kReadsCommon},
    {"trampoline", "eTrampoline", makeKind<eTrampoline>, nullptr, kPositionOnly},
    {"shadow", "eShadow", makeKind<eShadow>, nullptr, kPositionOnly},
    {"onetread", "eOneTread", makeKind<eOneTread>, readTreadProps, kBarrier},
    {"twotread", "eTwoTread", makeKind<eTwoTread>, readTreadProps, kBarrier},
    {"threetread", "eThreeTread", makeKind<eThreeTread>, readTreadProps, kBarrier},
    {"onegate", "eOneGate", makeKind<eOneGate>, readGateProps, kReadsCommon | kBarrier},
    {"twogate", "eTwoGate", makeKind<eTwoGate>, readGateProps, kReadsCommon | kBarrier},
    {"threegate", "eThreeGate", makeKind<eThreeGate>, readGateProps, kReadsCommon | kBarrier},
    {"wallgate", "eWallGate", makeKind<eWallGate>, readGateProps, kReadsCommon | kBarrier},
    {"walltread", "eWallTread", makeKind<eWallTread>, readWallTreadProps, kPositionOnly},
};

// The "decorate" group.
KindEntry decorKinds[] = {
    {"grass", "eGrass", makeKind<eGrass>, nullptr, kWorldId},
    {"chunk", "eChunk", makeKind<eChunk>, nullptr, kPositionOnly},
    {"chunkgrass1", "eChunkGrass1", makeKind<eChunkGrass1>, nullptr, kPositionOnly},
    {"chunkgrass2", "eChunkGrass2", makeKind<eChunkGrass2>, nullptr, kPositionOnly},
    {"chunkgrass3", "eChunkGrass3", makeKind<eChunkGrass3>, nullptr, kPositionOnly},
    {"chunkgrass4", "eChunkGrass4", makeKind<eChunkGrass4>, nullptr, kPositionOnly},
    {"chunkgrass5", "eChunkGrass5", makeKind<eChunkGrass5>, nullptr, kPositionOnly},
    {"chunkgrass6", "eChunkGrass6", makeKind<eChunkGrass6>, nullptr, kPositionOnly},
    {"chunkgrass7", "eChunkGrass7", makeKind<eChunkGrass7>, nullptr, kPositionOnly},
    {"chunkshadow", "eChunkShadow", makeKind<eChunkShadow>, nullptr, kPositionOnly},
    {"branch", "eBranch", makeKind<eBranch>, readBranchProps, kWorldId}, // reads "flip"
    {"light", "eLight", makeKind<eLight>, nullptr, kWorldId},
};

// Kinds made by code, never from the map.
KindEntry codeKinds[] = {
    {"triangle", "Triangle", makeKind<Triangle>, nullptr, kPositionOnly}, // the door's triangle frame
    {"grandpa", "Grandpa", makeKind<Grandpa>, nullptr, kPositionOnly},
    {"ladder", "eLadder", makeKind<eLadder>, nullptr, kPositionOnly},    // grown by trigger 12312
};

// Scans the table in row order and returns a pointer to the row itself, not a copy, which lets
// replaceKind edit it in place. The first match wins, so a second row with the same type would
// never be reached. N comes from the array, so a new row needs no count changed.
template <size_t N>
KindEntry* find(KindEntry (&table)[N], std::string_view name) {
    // Compares the text, whole and case-sensitive: "triangle" does not match the row "triangle1".
    for (auto& e : table)
        if (name == e.type) return &e;
    return nullptr;
}

} // namespace

// Gives null for a name without a row, which includes the ones the loader handles itself, such as
// "clown". The row comes back const: replaceKind is the way to change one.
const KindEntry* findRoleKind(std::string_view type) {
    return find(roleKinds, type);
}

// Each group has its own lookup, so "grass" is found here while findRoleKind("grass") gives null.
const KindEntry* findDecorKind(std::string_view type) {
    return find(decorKinds, type);
}

const KindEntry* findCodeKind(std::string_view name) {
    return find(codeKinds, name);
}

// Lists the role rows, then the decorate rows, then the code-made ones, each in table order. The
// pointers stay valid for the whole run, and a later replaceKind shows through them.
std::vector<const KindEntry*> listedKinds() {
    std::vector<const KindEntry*> all;
    // The loop variable has to be a reference: with a copy, &e would point at a temporary that is
    // gone after each pass.
    for (const auto& e : roleKinds) all.push_back(&e);
    for (const auto& e : decorKinds) all.push_back(&e);
    for (const auto& e : codeKinds) all.push_back(&e);
    return all;
}

// Only constructs the entity. The row's property reader and flags are not applied here, so a "bed"
// made this way has not been through readBedProps.
engine::RefPtr<Origin> createKind(const KindEntry* entry, GameScene* scene) {
    // A null entry gives null without a log line, so a lookup's result can be passed straight in.
    if (!entry) return nullptr;
    // A row can lack a maker, for instance after replaceKind was given a null one. The name is
    // known, so this is logged as information and not as a warning.
    if (!entry->make) {
        engine::log::info("level: %s (\"%s\") is not built yet, skipped", entry->className, entry->type);
        return nullptr;
    }
    return entry->make(scene);
}

// Looks in the role table, then among the code-made kinds. Decorations are not searched: "ladder"
// is found on the second try, while "grass" ends in the warning and null.
engine::RefPtr<Origin> createKind(std::string_view name, GameScene* scene) {
    const KindEntry* e = findRoleKind(name);
    if (!e) e = findCodeKind(name);
    if (!e) {
        // A string_view need not end in a zero byte, so the length is passed along, as the int
        // that "%.*s" requires.
        engine::log::warn("level: no entity kind \"%.*s\"", static_cast<int>(name.size()), name.data());
        return nullptr;
    }
    return createKind(e, scene);
}

// Swaps the maker and reader of one row, searching role, decorate and code kinds in that order;
// type, class name and flags stay. Entities already made are unaffected. On an unknown name it
// returns false and leaves previous untouched.
bool replaceKind(std::string_view name, MakeKind make, ReadKindProperties read, KindEntry* previous) {
    KindEntry* e = find(roleKinds, name);
    if (!e) e = find(decorKinds, name);
    if (!e) e = find(codeKinds, name);
    if (!e) return false;
    // Must come before the two writes below, so that the caller can restore the row later by
    // passing previous's make and read back in.
    if (previous) *previous = *e;
    e->make = make;
    // Written even when null: replacing "bed" without a reader drops readBedProps from its row.
    e->read = read;
    return true;
}
