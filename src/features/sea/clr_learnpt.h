// TClrLearnPt: a merchant's conversion of learning points with item 48035. It counts the
// conversion items the player carries and asks before the server is told to convert;
// the server does the conversion. It is never shown: the item use opens and closes it at
// once, and the question is answered later without it.
#pragma once

#include <cstdint>

namespace qc {

class TClrLearnPt {
public:
    // The bag entries holding items 58182, 58265 and 63524.
    int32_t Count58182 = 0, Count58265 = 0, Count63524 = 0;
    bool Started = false;

    // Counts the entries of bag 3 and asks, or notes that none is carried.
    void Check();
    // The answer of the question; it holds no instance, which is gone by then.
    static void Answered(bool ok);
};

TClrLearnPt*& ClrLearnPt();
// Creates the instance (nothing while one exists) and checks.
void OpenClrLearnPt();
void CloseClrLearnPt();

}  // namespace qc
