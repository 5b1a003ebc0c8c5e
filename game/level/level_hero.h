// The running level's hero as an entity: the loader's "hero" object, null
// when the level has none. Kept beside `person` (a Hero*) so that code built
// on Origin alone (triggers, tips, the level end) reaches the hero's
// position and trigger. The loader sets both, teardown clears both.
#pragma once

class Origin;

Origin* heroEntity();
// Tests stand in an entity of their own; the loader and teardown call it.
void setHeroEntity(Origin* hero);
