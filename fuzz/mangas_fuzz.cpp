// "parameters/Mangas.xml" through the stage map's chapter list. A chapter's key is its position, so every
// chapter read keeps the position it is filed under.
#include <cstdlib>

#include "fuzz_support.h"
#include "progression/course_lists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velmora_fuzz::folders();
    velmora_fuzz::writeAsset("parameters/Mangas.xml", velmora_fuzz::bytesOf(data, size));
    for (const auto& [position, manga] : readCourseMangas()) {
        if (manga.position != position) std::abort();
    }
    return 0;
}
