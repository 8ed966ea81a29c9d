-- Database `sistemas`: what the companies of the group share about the system itself.

-- Companies of the group; the company switch offers the active ones marked l_change.
CREATE TABLE empresas (
  cod_empresa CHAR(3) NOT NULL,
  nom_empresa VARCHAR(50) NOT NULL DEFAULT '',
  base_datos VARCHAR(64) NOT NULL DEFAULT '',
  l_activo TINYINT(1) NOT NULL DEFAULT 0,
  l_change TINYINT(1) NOT NULL DEFAULT 0,
  l_comparte_bd TINYINT(1) NOT NULL DEFAULT 0,
  PRIMARY KEY (cod_empresa)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Which companies run which system ("VTA" is this one).
CREATE TABLE empresa_sistemas (
  cod_empresa CHAR(3) NOT NULL,
  cod_sistema CHAR(3) NOT NULL,
  PRIMARY KEY (cod_empresa, cod_sistema),
  -- CAMBIAREMPRESA: companies offered for one system
  KEY ix_empresa_sistemas_sistema (cod_sistema, cod_empresa)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Where each company reads its shared master tables: a database name per logical table.
CREATE TABLE origen_datos (
  cod_empresa CHAR(3) NOT NULL,
  origen_cliente VARCHAR(64) NOT NULL DEFAULT '',
  origen_cliente_cvta_log VARCHAR(64) NOT NULL DEFAULT '',
  origen_cliente_cvta_doc VARCHAR(64) NOT NULL DEFAULT '',
  origen_cliente_codi_prd VARCHAR(64) NOT NULL DEFAULT '',
  origen_provee VARCHAR(64) NOT NULL DEFAULT '',
  origen_prodvtas VARCHAR(64) NOT NULL DEFAULT '',
  origen_prodcmp VARCHAR(64) NOT NULL DEFAULT '',
  origen_formulas VARCHAR(64) NOT NULL DEFAULT '',
  origen_operario VARCHAR(64) NOT NULL DEFAULT '',
  origen_unidmed VARCHAR(64) NOT NULL DEFAULT '',
  PRIMARY KEY (cod_empresa)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Start-up script run after every login; the program evaluates it only when
-- there is exactly one row.
CREATE TABLE codeblock (
  id INT NOT NULL AUTO_INCREMENT,
  codeblock_inicio TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;
