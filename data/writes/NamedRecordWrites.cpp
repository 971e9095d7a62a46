/*
 * Tells whether a write stores a name or code as the user typed it, by looking it up in one fixed
 * list.
 */
#include "data/writes/NamedRecordWrites.h"

#include <algorithm>
#include <array>

namespace NamedRecordWrites {

bool StoresName(Write write)
{
    // Built once at compile time; any write left out of this list answers false below.
    static constexpr std::array writes{
        Write::LanguageCreation,        Write::LanguageEdit,        Write::SectionCreation,
        Write::SectionEdit,             Write::LevelCreation,       Write::LevelAddedFromClasses,
        Write::LevelEdit,               Write::ClassCreation,       Write::ClassEdit,
        Write::RoomCreation,            Write::RoomEdit,            Write::ExamCreation,
        Write::ExamEdit,                Write::SeriesCreation,      Write::SeriesEdit,
        Write::BankCreation,            Write::BankEdit,            Write::FeeCreation,
        Write::FeeLabelChange,          Write::ReductionReasonCreation, Write::ReductionReasonEdit,
        Write::ChargeCategoryCreation,  Write::ChargeCategoryEdit,  Write::ChargeCreation,
        Write::ChargeEdit,              Write::StudentGroupCreation, Write::StudentGroupRename,
        Write::NewStudent,              Write::StudentImport,       Write::StudentEdit,
        Write::AccountCreation,         Write::AccountRename,
    };
    // A linear search is enough here, since the list is short and is never changed at run time.
    return std::find(writes.begin(), writes.end(), write) != writes.end();
}

} // namespace NamedRecordWrites
