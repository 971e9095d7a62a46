#pragma once

class QWidget;
struct StudentSession;

// The enrolled-student picker opened by the group management (Appel 7): the
// students without a group, in name order, the standing box offered but
// unticked; a double click makes the student a member of group groupId.
void OpenListInscForGroup(const StudentSession& session, int groupId, QWidget* parent);

// Installs the opener above as the group management's member picker.
void InstallListInscForGroup();
