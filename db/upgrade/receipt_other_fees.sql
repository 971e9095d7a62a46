-- Step of tools/upgrade-year.sh after shape.sql: the receipt's line of what
-- the student still owes on the fees its cashier may not collect. A receipt
-- written before has none (0): its balance prints as it was written. Loaded
-- again, it changes nothing.

ALTER TABLE recu ADD COLUMN IF NOT EXISTS solde_autres_frais DECIMAL(15,2) NOT NULL DEFAULT 0 AFTER solde;
