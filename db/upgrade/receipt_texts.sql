-- Step of tools/upgrade-year.sh after receipt_other_fees.sql: what a receipt
-- printed (its student's class, its language, its fees' labels), kept with it
-- so that a copy prints the same. Receipts written before keep none (NULL):
-- they print from the class and the fees as they are now, as before. Loaded
-- again, it changes nothing.

ALTER TABLE recu
  ADD COLUMN IF NOT EXISTS classe_imprimee VARCHAR(60) NULL DEFAULT NULL AFTER marque_annulation,
  ADD COLUMN IF NOT EXISTS langue_imprimee VARCHAR(10) NULL DEFAULT NULL AFTER classe_imprimee;
ALTER TABLE recu_frais ADD COLUMN IF NOT EXISTS libelle_frais VARCHAR(100) NULL DEFAULT NULL AFTER solde;
