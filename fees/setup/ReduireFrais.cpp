/*
 * Computes and saves one student's reduction on one fee. MontantNonVerse gives the cap, and
 * ReductionProposee fills the form from a reason within that cap. ReductionLue captures the stored
 * reduction when the fee is chosen. Enregistrer must be handed that same record, which it compares
 * under the student's lock.
 */
#include "fees/setup/ReduireFrais.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "data/writes/SchoolLink.h"
#include "data/SchoolRecord.h"
#include "data/entities/UnitCMotifReduction.h"
#include "data/entities/UniteCFrais.h"
#include "fees/accounts/PaymentTotals.h"
#include "fees/setup/ApplyReduction.h"
#include "fees/setup/GestionMotifReduction.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"

#include <algorithm>

namespace ReduireFrais {

Cents MontantNonVerse(const TCFrais& frais, const QString& matricule)
{
    const Cents paid = ToCents(TotalDejaverser(matricule, QString::number(frais.GetId())));
    // Both sides are in cents before subtracting. An overpayment gives 0, not a negative cap: a
    // fee of 150.00 with 160.00 paid gives 15000 - 16000 = -1000, then max gives 0.
    return std::max<Cents>(0, ToCents(frais.GetMontant()) - paid);
}

Cents ReductionProposee(const TCMotifReduction& motif, const TCFrais* frais, Cents nonVerse)
{
    Cents value = 0;
    if (motif.GetTypeReduction() == GestionMotifReduction::MontantVariable)
        value = ToCents(motif.GetValeurReduction());
    else if (frais)
        value = ToCents(motif.GetValeurReduction() * frais->GetMontant());
    // With a rate of 0.25 on 200.00, value is 5000; with 3000 unpaid it is clamped to 3000. The
    // inner max keeps the upper bound at 0 or more, as std::clamp requires.
    return std::clamp<Cents>(value, 0, std::max<Cents>(0, nonVerse));
}

std::optional<RecordAsRead> ReductionLue(int idFrais, const QString& matricule)
{
    // Each reduction row's amount and reason id (empty when none) are joined in id order. A change
    // to either, or to the number of rows, changes the compared text.
    return RecordAsRead::Find(SchoolRecord::Student(matricule),
                              {QStringLiteral("(SELECT GROUP_CONCAT(R.montant, '|', IFNULL(R.id_motif, '') "
                                              "ORDER BY R.id) FROM reduction_frais R "
                                              "WHERE R.mat_eleve = eleve.mat AND R.id_frais = ?)")},
                              RecordAsRead::ChangedElsewhere(QStringLiteral("la réduction de cet élève sur ce frais")),
                              {idFrais});
}

void Enregistrer(const TCFrais& frais, const QString& matricule, const TCMotifReduction& motif, Cents reduction,
                 const QString& login, const RecordAsRead& reductionLue)
{
    QStringList notes;
    SaveCall(Write::Reduction, login).Run([&](GuardedWrite& guard) {
        // The fee before the student, as every save giving him a fee takes them.
        guard.Naming(SchoolRecord::Fee(frais.GetId())).Replacing(reductionLue);
        guard.Linked(SchoolLink::FeeOnStudentLevel(frais.GetId(), matricule));
        if (motif.GetId() > 0)
            guard.Naming(SchoolRecord::ReductionReason(motif.GetId()));
        guard.Enter();
        // Read again after Enter, inside the transaction. A payment recorded since the form opened
        // therefore lowers the cap here.
        if (reduction > MontantNonVerse(frais, matricule))
            throw AppError(ReductionTropGrande);
        notes = applyReduction(frais, matricule, motif, FromCents(reduction), login);
    });
    // Told once committed: the student's row is free again while the boxes are open.
    for (const QString& note : notes)
        MessageDialogs::Information(note);
}

} // namespace ReduireFrais
