#include "fees/payments/PaymentFixture.h"
#include "fees/payments/engine/PaymentEntryRules.h"
#include "fees/payments/engine/PaymentRecorder.h"

namespace {

using Outcome = PaymentReceipt::Outcome;

// E001 owes one fee of 50000; another desk has paid 30000 of it since the
// cashier's form read his totals (nothing paid then).
class PaidMeanwhileTest : public PaymentFixture {
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        addStudent("E001", "ABENA");
        pension = addFee("Pension", "50000", 1, {"30000", "20000"});
        owe("E001", pension);
        pay(request("E001", 30000, ids({pension})));
    }

    Fee pension;
};

// Under the student's lock, a payment the form's old figures allowed is told
// apart from an amount above what remains: the form then says that another
// desk paid and shows what remains now. An amount that still fits goes on.
TEST_F(PaidMeanwhileTest, ARefusalCausedByAnotherDesksPaymentIsToldApart)
{
    struct Case {
        const char* what;
        std::optional<Cents> dejaVerseLu;
        double montant;
        Outcome outcome;
        QString refusal;
    };
    const QList<Case> cases{
        {"paid meanwhile, the old remainder", Cents(0), 50000, Outcome::PaidMeanwhile, {}},
        {"as read, above what remains", Cents(3000000), 50000, Outcome::NothingOpen,
         PaymentEntryRules::MontantTropEleve},
        {"no figure read", std::nullopt, 50000, Outcome::NothingOpen, PaymentEntryRules::MontantTropEleve},
        {"paid meanwhile, what remains still fits", Cents(0), 20000, Outcome::Recorded, {}},
        {"paid meanwhile, nothing open any more", Cents(0), 1000, Outcome::PaidMeanwhile, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PaymentRequest paid = request("E001", c.montant, ids({pension}));
        paid.dejaVerseLu = c.dejaVerseLu;
        const int before = year("SELECT COUNT(*) AS n FROM recu").value("n").toInt();
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(refusal(paid), c.refusal);
            continue;
        }
        EXPECT_EQ(pay(paid).outcome, c.outcome);
        EXPECT_EQ(year("SELECT COUNT(*) AS n FROM recu").value("n").toInt(), before + (c.outcome == Outcome::Recorded));
    }
}

} // namespace
