-- First step of tools/upgrade-year.sh on a year database: what db/year.sql,
-- whose tables it creates only when missing, cannot change in a table an
-- earlier year.sql made. Each statement looks before it changes: loaded
-- again, it changes nothing.

SET NAMES utf8mb4;

-- The year is refused at login until the upgrade has ended: its version is
-- created again last.
DROP FUNCTION IF EXISTS version_schema;

-- Routines of an earlier year.sql that today's has not.
DROP PROCEDURE IF EXISTS verse_tranche_eleve;

-- The tokens a workstation writes with a payment and a cancellation, to find
-- out after a lost reply whether the server holds them.
ALTER TABLE recu
  ADD COLUMN IF NOT EXISTS marque VARCHAR(20) NULL DEFAULT NULL,
  ADD COLUMN IF NOT EXISTS marque_annulation VARCHAR(20) NULL DEFAULT NULL,
  ADD KEY IF NOT EXISTS recu_marque (marque);

-- The keys the payments list opens on and reads its pieces by.
ALTER TABLE recu ADD KEY IF NOT EXISTS recu_montant (montant_du_versement);
ALTER TABLE recu ADD KEY IF NOT EXISTS recu_heure (heure);

-- The key the students consultation reads its pieces by, in its order by name.
ALTER TABLE personne ADD KEY IF NOT EXISTS personne_nom_mat (nom, mat);

-- The covering keys of the balance and payment lists: a key on fewer columns
-- is made again on those of year.sql.
DROP PROCEDURE IF EXISTS cle_couvrante;
DELIMITER //
CREATE PROCEDURE cle_couvrante(IN p_tableau VARCHAR(64), IN p_cle VARCHAR(64), IN p_colonnes VARCHAR(255))
BEGIN
  IF NOT (SELECT COALESCE(GROUP_CONCAT(column_name ORDER BY seq_in_index SEPARATOR ', '), '') = p_colonnes
          FROM information_schema.statistics
          WHERE table_schema = DATABASE() AND table_name = p_tableau AND index_name = p_cle) THEN
    EXECUTE IMMEDIATE CONCAT('ALTER TABLE ', p_tableau, ' DROP KEY IF EXISTS ', p_cle,
                             ', ADD KEY ', p_cle, ' (', p_colonnes, ')');
  END IF;
END//
DELIMITER ;
CALL cle_couvrante('tranche_eleve', 'tranche_eleve_eleve', 'mat_eleve, etat, id_tranche, montant');
CALL cle_couvrante('versement', 'versement_recu', 'numero_recu, id_tranche_eleve, montant');
CALL cle_couvrante('recu', 'recu_eleve',
                   'mat_eleve, etat, montant_du_versement, date, heure, id_banque, numero_quitancier');
DROP PROCEDURE cle_couvrante;
