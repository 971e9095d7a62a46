-- Central database: the list of school years.
-- Loaded into the database named `orvane` (the school certificate reads
-- `orvane`.`annee_scolaire` through the year connection), e.g.
--   mariadb orvane < db/central.sql

SET NAMES utf8mb4;

-- The school years; exactly one of them is active. Each year has its own
-- database named bd_ + the code with "/" replaced by "_".
CREATE TABLE annee_scolaire (
  code              VARCHAR(9)   NOT NULL,            -- 2011/2012
  active            CHAR(1)      NOT NULL DEFAULT '0', -- '1' for the active year
  date_debut        DATE         NULL,
  date_fin          DATE         NULL DEFAULT NULL,   -- set when the year stops being active
  nom_etablissement VARCHAR(100) NULL,
  PRIMARY KEY (code),
  KEY annee_scolaire_active (active)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
