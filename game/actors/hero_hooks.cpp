// The level runtime's calls into the hero (declared in
// game/level/pending_hooks.h): the runtime knows the hero as an Origin.
#include "game/actors/hero.h"
#include "game/level/pending_hooks.h"
#include "game/shell/entities.h"

void setPerson(Origin* hero) {
    person = dynamic_cast<Hero*>(hero);
}

int heroLevelKeys() {
    return person ? person->levelkeys : 0;
}

int heroBestKeys() {
    return person ? person->bestkeys : 0;
}

bool heroDetectable() {
    return person && person->detectable != 0;
}

void setHeroDetectable(bool detectable) {
    if (person) person->detectable = detectable ? 1 : 0;
}
