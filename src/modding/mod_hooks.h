#pragma once
// Entry points kept for modifications of the program: empty, and nothing
// in the game calls them but the character select's creation. And the
// desktop routine that opens a second copy of the game beside the first,
// for testing play between two windows on one machine.
#include "engine/world.h"

#include <string>
#include <vector>

namespace hvx {

// Called as the last step of the character select's creation.
void Mod_MenuCreate();
void ModScript0();
void ModScript1();
void ModScript2();
void ModScript3();
void ModScript4();
void ModScript5();
void ModScript6();
void ModScript7();
void ModScript8();
void ModScript9();
void ModScript10();
void ModScript11();
void ModScript12();
void ModScript13();
void ModScript14();
void ModScript15();
void ModScript16();
void ModScript17();
void ModScript18();
void ModScript19();
void ModScript20();
void ModScript25();
void ModScript26();
void ModScript27();
void ModScript28();
void ModScript29();
void ModScript30();
void ModScript31();
void ModScript32();
void ModScript33();
void ModScript34();
void ModScript35();
void ModScript36();
void ModScript37();
void ModScript38();
void ModScript39();
void ModScript40();
void ModScript41();
void ModScript42();
void ModScript43();
void ModScript44();
void ModScript45();
void ModScript46();
void ModScript47();
void ModScript48();
void ModScript49();
void ModScript50();

// The first copy (at most three parameters) names its window "Primary" and
// starts `program` with its parameters and "-second", without a shell; the
// second names its window "Secondary". With `move` each steps aside by half
// its width plus 32 pixels. Desktop builds only; nothing calls it.
void open_two_windows(World& world, const std::string& program, const std::vector<std::string>& params,
                      bool move = true);

} // namespace hvx
