-- Company databases made before the folio register get its three tables (the
-- same definitions as in empresa.sql).
-- Folio ranges the tax service authorised, one row per registration. Annulling
-- a registration clears l_activo; the row stays.
CREATE TABLE IF NOT EXISTS ctacte_sii_cli (
  n_registro INT NOT NULL AUTO_INCREMENT,
  usuario VARCHAR(15) NOT NULL DEFAULT '',
  momento DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  t_docum CHAR(1) NOT NULL DEFAULT '',
  f_timbraje DATE NULL DEFAULT NULL,
  f_vencim DATE NULL DEFAULT NULL,
  n_folio_ini INT NOT NULL DEFAULT 0,
  n_folio_fin INT NOT NULL DEFAULT 0,
  observ VARCHAR(100) NOT NULL DEFAULT '',
  l_activo TINYINT(1) NOT NULL DEFAULT 1,
  PRIMARY KEY (n_registro),
  -- ALERTATIPOFOLIOS, NUMLIMITEFOLIO, the last active registration of a type:
  -- the highest last folio of a type's active ranges and the range that holds
  -- the next folio
  KEY idx_ctacte_sii_cli_folios (t_docum, l_activo, n_folio_fin)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Alert settings of each document type's folios, and the day of its last alert mail.
CREATE TABLE IF NOT EXISTS ctacte_sii_doc (
  t_docum CHAR(1) NOT NULL DEFAULT '',
  l_vencimiento TINYINT(1) NOT NULL DEFAULT 0,
  alerta_folios INT NOT NULL DEFAULT 0,
  alerta_dias INT NOT NULL DEFAULT 0,
  mail_ultima_alerta DATE NULL DEFAULT NULL,
  PRIMARY KEY (t_docum)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- The folio log: one row (id 1) whose text every folio annulment extends.
CREATE TABLE IF NOT EXISTS ctacte_sii_log (
  id TINYINT NOT NULL DEFAULT 1,
  log MEDIUMTEXT NOT NULL DEFAULT '',
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;
