-- Extra tables of the main firm's database: the bank module, shared by the
-- companies of the group (rows are tagged with cod_empresa).

-- Banks and bank accounts of each company.
CREATE TABLE bancos (
  cod_empresa CHAR(3) NOT NULL DEFAULT '',
  codigo_ban CHAR(5) NOT NULL DEFAULT '',
  nombre_ban VARCHAR(50) NOT NULL DEFAULT '',
  cuenta_con VARCHAR(12) NOT NULL DEFAULT '',
  moneda_nacional TINYINT(1) NOT NULL DEFAULT 1,
  activo TINYINT(1) NOT NULL DEFAULT 1,
  PRIMARY KEY (cod_empresa, codigo_ban)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Bank documents (deposits, cheques issued): one header each.
CREATE TABLE bancos_cab (
  n_registro INT NOT NULL AUTO_INCREMENT,
  cod_empresa CHAR(3) NOT NULL DEFAULT '',
  codigo_banco CHAR(5) NOT NULL DEFAULT '',
  tipo_doc CHAR(1) NOT NULL DEFAULT '',
  numero INT NOT NULL DEFAULT 0,
  razon VARCHAR(60) NOT NULL DEFAULT '',
  monto DECIMAL(15,0) NOT NULL DEFAULT 0,
  fecha_giro DATE NULL DEFAULT NULL,
  fecha_pago DATE NULL DEFAULT NULL,
  cartola VARCHAR(10) NOT NULL DEFAULT '',
  contabilizado TINYINT(1) NOT NULL DEFAULT 0,
  impreso TINYINT(1) NOT NULL DEFAULT 0,
  n_folio INT NOT NULL DEFAULT 0,
  t_folio CHAR(1) NOT NULL DEFAULT '',
  chq_manual TINYINT(1) NOT NULL DEFAULT 0,
  t_retenido DECIMAL(15,0) NOT NULL DEFAULT 0,
  PRIMARY KEY (n_registro),
  -- PROPONENUMCHQ: highest document number of a bank and kind
  KEY ix_bancos_cab_numero (cod_empresa, codigo_banco, tipo_doc, chq_manual, numero),
  -- PROPONENUMFOLIO and the monthly deposit reports: folios of a month
  KEY ix_bancos_cab_folio (cod_empresa, t_folio, fecha_giro)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Accounting lines of a bank document.
CREATE TABLE bancos_itm (
  n_registro INT NOT NULL AUTO_INCREMENT,
  n_interno INT NOT NULL DEFAULT 0,
  cuenta VARCHAR(12) NOT NULL DEFAULT '',
  referencia VARCHAR(10) NOT NULL DEFAULT '',
  glosa VARCHAR(30) NOT NULL DEFAULT '',
  cod_tran CHAR(1) NOT NULL DEFAULT '',
  monto DECIMAL(15,0) NOT NULL DEFAULT 0,
  n_pago_cli INT NOT NULL DEFAULT 0,
  c_estado CHAR(1) NOT NULL DEFAULT '',
  l_escheque TINYINT(1) NOT NULL DEFAULT 0,
  ctacte_rut CHAR(10) NOT NULL DEFAULT '',
  ctacte_doc CHAR(3) NOT NULL DEFAULT '',
  ctacte_num INT NOT NULL DEFAULT 0,
  l_conta TINYINT(1) NOT NULL DEFAULT 0,
  PRIMARY KEY (n_registro),
  -- lines of one bank document
  KEY ix_bancos_itm_interno (n_interno),
  -- payments browser and deposits-by-sales: deposit lines of a payment
  KEY ix_bancos_itm_pago (n_pago_cli)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;
