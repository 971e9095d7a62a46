#pragma once

#include "students/exams/BordereauCandidats.h"

// The candidate list in the BEPC layout: bilingual headings, the school and
// centre codes, region and division in the header, one optional test.
class TFormImprimeBordereauExamenBEPC : public TBordereauCandidats {
public:
    TFormImprimeBordereauExamenBEPC() : TBordereauCandidats(true) {}
};
