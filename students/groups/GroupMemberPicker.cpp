/*
 * Holds one picker function for the whole program, installed by SetGroupMemberPicker and called by
 * PickGroupMembers, which does nothing while none is installed.
 */
#include "students/groups/GroupMemberPicker.h"

#include <utility>

namespace {

GroupMemberPicker& installedPicker()
{
    static GroupMemberPicker picker;
    return picker;
}

} // namespace

void SetGroupMemberPicker(GroupMemberPicker picker)
{
    installedPicker() = std::move(picker);
}

void PickGroupMembers(const StudentSession& session, int groupId, QWidget* parent)
{
    if (installedPicker())
        installedPicker()(session, groupId, parent);
}
