-- Rows every new year database starts with: the parameters the program reads,
-- with their type, description and the value that applies when nobody has
-- set them yet. Loaded after db/year.sql into the same database, e.g.
--   mariadb bd_2011_2012 < db/year-data.sql
-- All of them are listed by the parameter editor (display '1'). No list-of-
-- values parameter is defined, so parametres_values starts empty.

SET NAMES utf8mb4;

INSERT INTO parametres (nom, valeur_text, valeur_blob, description, type_param, display) VALUES
-- Payments and receipts
('CALVORINE_SCHOOL_FEES_PAYED_IN_MULTIPLE_BANK', '0', NULL,
 'Les frais de scolarité sont versés dans plusieurs banques', 'B', '1'),
('CALVORINE_AUTHORIZED_SCHOOL_FEES_DISCOUNT_ADD_REMOUVE_AFTER_PAYMENT', '0', NULL,
 'Autoriser les réductions de frais après un versement', 'B', '1'),
('CALVORINE_CANCEL_PAYEMENT_DOUBLE_AUTHENTICATION', '0', NULL,
 'Double authentification pour l''annulation d''un versement', 'B', '1'),
('CALVORINE_CANCEL_PAYEMENT_USER1', '', NULL,
 'Premier utilisateur responsable de l''annulation d''un versement', 'CH', '1'),
('CALVORINE_CANCEL_PAYEMENT_USER2', '', NULL,
 'Second utilisateur responsable de l''annulation d''un versement', 'CH', '1'),
('CALVORINE_TWO_RECEIPTS_PER_A4_PAPER', '0', NULL,
 'Imprimer deux reçus sur une feuille A4', 'B', '1'),
('CALVORINE_DISPLAY_DETAILS_ON_RECEIPT', '1', NULL,
 'Afficher le détail des frais sur le reçu', 'B', '1'),
('CALVORINE_DISPLAY_REDUCTION_ON_RECEIPT', '1', NULL,
 'Afficher les réductions sur le reçu', 'B', '1'),
('CALVORINE_DISPLAY_MESSAGE_ON_RECEIPT', '0', NULL,
 'Afficher le message aux parents sur le reçu', 'B', '1'),
('CALVORINE_RECEIPT_PARENT_MESSAGE_FR', '', NULL,
 'Message aux parents sur les reçus en français', 'CH', '1'),
('CALVORINE_RECEIPT_PARENT_MESSAGE_EN', '', NULL,
 'Message aux parents sur les reçus en anglais', 'CH', '1'),
('CALVORINE_DISPLAY_DETAIL_BALANCE_PAYEMENT_ON_RECEIPT', '0', NULL,
 'Afficher le détail du solde par frais sur le reçu', 'B', '1'),
-- Header of printed lists and documents
('ORVANE_HEADER_TILTE_1_FR', 'REPUBLIQUE DU CAMEROUN', NULL,
 'En-tête des documents : ligne 1 en français', 'CH', '1'),
('ORVANE_HEADER_TILTE_2_FR', 'Paix-Travail-Patrie', NULL,
 'En-tête des documents : ligne 2 en français', 'CH', '1'),
('ORVANE_HEADER_TILTE_3_FR', 'MINISTERE DES ENSEIGNEMENTS SECONDAIRES', NULL,
 'En-tête des documents : ligne 3 en français', 'CH', '1'),
('ORVANE_HEADER_TILTE_1_EN', 'REPUBLIC OF CAMEROON', NULL,
 'En-tête des documents : ligne 1 en anglais', 'CH', '1'),
('ORVANE_HEADER_TILTE_2_EN', 'Peace-Work-Fatherland', NULL,
 'En-tête des documents : ligne 2 en anglais', 'CH', '1'),
('ORVANE_HEADER_TILTE_3_EN', 'MINISTRY OF SECONDARY EDUCATION', NULL,
 'En-tête des documents : ligne 3 en anglais', 'CH', '1'),
-- Establishment: copies of the identity row (table configuration) for the
-- programs sharing the year database. The identity form writes them with the
-- row; the parameter editor lists them but does not change them.
('ORVANE_SCHOOL_NAME_EN', '', NULL,
 'Nom de l''établissement en anglais', 'CH', '1'),
('ORVANE_SCHOOL_DEVISE_FR', '', NULL,
 'Devise de l''établissement en français', 'CH', '1'),
('ORVANE_SCHOOL_DEVISE_EN', '', NULL,
 'Devise de l''établissement en anglais', 'CH', '1'),
('ORVANE_SCHOOL_POBOX', '', NULL,
 'Boîte postale de l''établissement', 'CH', '1'),
('ORVANE_SCHOOL_PHONE_NUMBER', '', NULL,
 'Téléphone de l''établissement', 'CH', '1'),
('ORVANE_SCHOOL_CITY', '', NULL,
 'Ville de l''établissement', 'CH', '1'),
('ORVANE_SCHOOL_LOCATION', '', NULL,
 'Localisation de l''établissement', 'CH', '1'),
('ORVANE_SCHOOL_REGION_PREFIX', '', NULL,
 'Préfixe de la région (du, de, de la, de l'')', 'CH', '1'),
('ORVANE_SCHOOL_REGION_FR', '', NULL,
 'Région de l''établissement', 'CH', '1'),
('ORVANE_SCHOOL_DIVISION_PREFIX', '', NULL,
 'Préfixe du département (du, de, de la, de l'', des)', 'CH', '1'),
('ORVANE_CHIEF_CIVILITY', '', NULL,
 'Civilité du responsable de l''établissement', 'CH', '1'),
('ORVANE_CHIEF_NAME', '', NULL,
 'Nom du responsable de l''établissement', 'CH', '1'),
('ORVANE_CHIEF_QUALITY', '', NULL,
 'Qualité du responsable de l''établissement (Proviseur, Directeur, ...)', 'CH', '1'),
('ORVANE_CHIEF_QUALITY_PREFIX', '', NULL,
 'Préfixe de la qualité du responsable (Le, La, L'')', 'CH', '1'),
-- Pictures (.bmp); none until the administrator loads one. The logo and the
-- signature are copies of the identity row's too; the stamp is edited here.
('ORVANE_LOGO_ETABLISSEMENT', NULL, NULL,
 'Logo de l''établissement', 'IM', '1'),
('ORVANE_SIGNATURE_RESPONSABLE', NULL, NULL,
 'Signature du responsable de l''établissement', 'IM', '1'),
('ORVANE_STAMP_SCHOOL', NULL, NULL,
 'Cachet de l''établissement', 'IM', '1');
