-- The tokens a workstation writes with a payment and a cancellation, to find
-- out after a lost reply whether the server holds them.
ALTER TABLE recu
  ADD COLUMN marque VARCHAR(20) NULL DEFAULT NULL,
  ADD COLUMN marque_annulation VARCHAR(20) NULL DEFAULT NULL,
  ADD KEY recu_marque (marque);
