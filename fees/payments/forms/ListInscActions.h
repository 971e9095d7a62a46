#pragma once

#include <QString>

class QWidget;
struct EleveInscrit;
struct StudentSession;

// What a double click in the enrolled-student picker does to the chosen
// student, by the picker's Appel. Each opens its form or document owned by
// the picker (owner) and shows it modally; a refusal is told through a
// warning and opens nothing.
namespace ListInscActions {

// Appel 1: the fees of his level on which he has paid nothing. True when the
// form was shown (the list is then refreshed).
bool FraisDeLEleve(QWidget* owner, const StudentSession& session, const EleveInscrit& eleve);

// Appel 2: his school certificate, previewed.
void CertificatDeScolarite(QWidget* owner, const StudentSession& session, const EleveInscrit& eleve);

// Appel 4: a payment, after his fees when the user may set them. True when the
// payment form was shown.
bool Versement(QWidget* owner, const StudentSession& session, const EleveInscrit& eleve);

// Appel 5: a reduction on one of his fees.
void ReductionDeFrais(QWidget* owner, const StudentSession& session, const EleveInscrit& eleve);

// Appel 6: the list of his payments, previewed when he has made some.
void ListeDesVersements(QWidget* owner, const StudentSession& session, const EleveInscrit& eleve);

// The checks before a payment and a reduction, in the words shown to the
// user; an empty text lets the action go on.
// The fees the user may collect from the student ("3, 5"); empty when none.
QString FraisAPercevoir(const StudentSession& session, const EleveInscrit& eleve);
QString RefusDeReduction(const StudentSession& session, const EleveInscrit& eleve);

} // namespace ListInscActions
