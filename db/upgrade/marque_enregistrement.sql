-- The marks other saves than payments write with their rows, to find out
-- after a lost reply whether the server holds them.
CREATE TABLE marque_enregistrement (
  marque VARCHAR(20) NOT NULL,
  objet  VARCHAR(30) NOT NULL,
  cle    VARCHAR(64) NOT NULL DEFAULT '',
  PRIMARY KEY (marque)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
