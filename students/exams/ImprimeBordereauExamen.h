#pragma once

#include "students/exams/BordereauCandidats.h"

// The candidate list in the BAC/Probatoire layout: two optional tests, the
// series in the header, the two signature captions in the page footer.
class TFormImprimeBordereauExamen : public TBordereauCandidats {
public:
    TFormImprimeBordereauExamen() : TBordereauCandidats(false) {}
};
