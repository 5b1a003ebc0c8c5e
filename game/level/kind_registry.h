// The table of entity kinds the level loader builds, one line per kind
// (kind_registry.cpp). A kind whose class is not built yet has a null `make`:
// the loader writes one log line naming it and skips the object. When a
// kind's class lands, its line gets makeKind<Class> (and, if it reads
// properties of its own, a reader) and its header is included there.
#pragma once

#include <string_view>
#include <vector>

#include "engine/assets/tmx.h"
#include "engine/core/ref.h"
#include "game/actors/origin.h"

class GameScene;

// What the loader does with a kind besides setting x, y and the sprite.
enum KindFlags : unsigned {
    kPositionOnly = 0,
    kReadsCommon = 1u << 0,   // the common property set
    kReadsEnemy = 1u << 1,    // the enemy set before the common set
    kEntrySequence = 1u << 2, // the enemy entry sequence after its properties
    kHidesEffect = 1u << 3,   // hides `effect` when it ends up invisible
    kBarrier = 1u << 4,       // appended to barriers after its properties
    kBarrierFirst = 1u << 5,  // appended to barriers before its properties
    kWorldId = 1u << 6,       // decorations: built as if in world "worldid" - 1
};

using MakeKind = engine::RefPtr<Origin> (*)(GameScene* scene);
// Reads the kind's own map properties; runs after the enemy set and before
// the common set.
using ReadKindProperties = void (*)(Origin* entity, const engine::TMXObject& object, GameScene* scene);

struct KindEntry {
    const char* type;        // map "type" (or a code kind's name)
    const char* className;   // named in the "not built yet" log line
    MakeKind make;           // null: not built yet
    ReadKindProperties read; // null: nothing of its own
    unsigned flags;          // KindFlags
};

template <class T>
engine::RefPtr<Origin> makeKind(GameScene* scene) {
    return engine::make<T>(scene);
}

// Kinds of the "role" group, of the "decorate" group, and kinds made by code
// ("triangle" frame, "grandpa", "ladder" grown by trigger 12312). Null when
// the name is not listed.
const KindEntry* findRoleKind(std::string_view type);
const KindEntry* findDecorKind(std::string_view type);
const KindEntry* findCodeKind(std::string_view name);
// Every listed kind: the role group, the decorate group, then the code kinds.
std::vector<const KindEntry*> listedKinds();

// Builds an entity of the kind with its constructor (which registers it and
// adds its sprite). Null with one log line when the class is not built yet.
engine::RefPtr<Origin> createKind(const KindEntry* entry, GameScene* scene);
// The same by name from the role table, then the code table.
engine::RefPtr<Origin> createKind(std::string_view name, GameScene* scene);

// Replaces the maker and reader of a listed kind and returns the entry as it
// was (tests stand their own classes in for kinds not built yet). False for
// a name no table lists.
bool replaceKind(std::string_view name, MakeKind make, ReadKindProperties read, KindEntry* previous = nullptr);
