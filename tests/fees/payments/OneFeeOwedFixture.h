#pragma once

#include "fees/payments/PaymentFixture.h"

// One fee of two instalments of 10000, owed by E001.
class OneFeeOwedFixture : public PaymentFixture {
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        addStudent("E001", "ABENA");
        fee = addFee("A", "20000", 1, {"10000", "10000"});
        owe("E001", fee);
    }

    Fee fee;
};
