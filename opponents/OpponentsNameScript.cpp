/*
 * Holds the name table and keeps each level's draw from it as stored text. The shuffle writes one
 * table index per opponent and the reader turns the text back into indexes, so a fresh set needs
 * the shuffle first. Both take the opponent count from CheckPositionManager::oppLength, which must
 * be set before either call.
 */
#include "opponents/OpponentsNameScript.h"

#include "opponents/CheckPositionManager.h"
#include "opponents/IndexDraw.h"
#include "platform/prefs/Prefs.h"

namespace spin {

// First names and short names from many languages. Three of them are in the
// list twice, so those come up twice as often.
const std::vector<std::string>& OpponentsNameScript::opponentNames() {
    // Built on the first call and kept from then on, so the returned reference stays valid. Stored
    // picks are positions in this list: 12 is Anik, and a name inserted before it would make a
    // stored 12 mean Anders.
    static const std::vector<std::string> names = {
        "Aarav",  "Abebe",  "Ada",    "Adil",   "Aiko",   "Akira",   "Alba",  "Aleks",  "Amara",  "Amir",  "Ana",
        "Anders", "Anik",   "Anja",   "Arjun",  "Asha",   "Astrid",  "Ayla",  "Bao",    "Bea",    "Bela",  "Benji",
        "Bjorn",  "Bodhi",  "Bruno",  "Caio",   "Cala",   "Carmen",  "Chen",  "Chiara", "Cleo",   "Dara",  "Dario",
        "Dev",    "Diego",  "Dina",   "Eero",   "Elif",   "Elin",    "Emeka", "Emil",   "Enzo",   "Esra",  "Eva",
        "Ezra",   "Farah",  "Femi",   "Finn",   "Freya",  "Gael",    "Gia",   "Goran",  "Hana",   "Hiro",  "Ida",
        "Ifeoma", "Ilse",   "Ines",   "Ivan",   "Jai",    "Kai",     "Jana",  "Jin",    "Joao",   "Joon",  "Kai",
        "Kaia",   "Kalani", "Kamal",  "Kavya",  "Keanu",  "Kenji",   "Kiri",  "Kofi",   "Lale",   "Lars",  "Leia",
        "Lena",   "Leon",   "Lior",   "Luca",   "Lupe",   "Maja",    "Malik", "Mani",   "Mara",   "Mateo", "Mei",
        "Mika",   "Milo",   "Mira",   "Nadia",  "Naomi",  "Nia",     "Nico",  "Nilu",   "Noor",   "Oda",   "Olek",
        "Omar",   "Oona",   "Oren",   "Otto",   "Paz",    "Pia",     "Quim",  "Rafa",   "Rani",   "Ravi",  "Rhea",
        "Rio",    "Mei",    "Rosa",   "Ruan",   "Sami",   "Sana",    "Sanne", "Siddh",  "Sina",   "Siri",  "Sora",
        "Suki",   "Tae",    "Taro",   "Tevita", "Tiago",  "Timo",    "Tove",  "Tuan",   "Uma",    "Ulla",  "Vale",
        "Vera",   "Viggo",  "Wen",    "Wiremu", "Xia",    "Yael",    "Yara",  "Yuki",   "Yusuf",  "Zara",  "Zeki",
        "Zola",   "Zuri",   "Aroha",  "Bodil",  "Chidi",  "Dilnoza", "Eskil", "Fenna",  "Gulsen", "Hamid", "Ilka",
        "Jomo",   "Koa",    "Liesel", "Mosi",   "Nalani", "Oskar",   "Priya", "Sefa",   "Tomas",  "Leon",
    };
    return names;
}

void OpponentsNameScript::shuffleOpponentIndexes() {
    const int pool = static_cast<int>(opponentNames().size());
    // With four opponents, 12, 97, 3 and 150 are a possible draw: their remainders modulo 4 are 0,
    // 1, 3 and 2.
    Prefs::setString(key, IndexDraw::format(IndexDraw::draw(CheckPositionManager::oppLength, pool, "name")));
}

std::vector<int> OpponentsNameScript::getSelectedOpponentsIndexes() {
    // If oppLength grew since the draw, the extra opponents read 0 and become Aarav: "12;97;" read
    // for four gives 12, 97, 0, 0.
    return IndexDraw::parse(Prefs::getString(key), CheckPositionManager::oppLength,
                            static_cast<int>(opponentNames().size()));
}

} // namespace spin
