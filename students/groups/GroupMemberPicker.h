#pragma once

#include <functional>

class QWidget;
struct StudentSession;

// The group management adds members through the enrolled-student picker.
// That picker is a payments form, above the students' rooms (its double click
// also opens payments, reductions and certificates), so the program installs
// the opener here when it starts. Without one the button opens nothing.
using GroupMemberPicker = std::function<void(const StudentSession& session, int groupId, QWidget* parent)>;

void SetGroupMemberPicker(GroupMemberPicker picker);

// Lets the user add students without a group to the group groupId; returns
// when the picker is closed.
void PickGroupMembers(const StudentSession& session, int groupId, QWidget* parent);
