#pragma once

#include "students/lists/imp_listinsc_cls.h"

// The student list of a level, a section or the whole school in two columns
// per page: the class list's layout with each student's class after his sex.
class Timp_listinsc_niv : public Timp_listinsc_classe {
public:
    Timp_listinsc_niv() : Timp_listinsc_classe(true) {}
};
