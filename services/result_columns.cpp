/*
 * Gives the four tree headings in column order; a language other than German gets the English set.
 */
#include "services/result_columns.h"

#include "services/language.h"

namespace tf {

std::array<std::string, 4> ResultColumnCaptions(int language) {
    if (language == LangGerman)
        return {"Hash / Dateiname", "Grösse (Bytes)", "Dateipfad", "Datum"};
    return {"Hash / file name", "Size (bytes)", "File path", "Datum"};
}

}  // namespace tf
