-- Company databases made before sales authorisations get their three tables
-- (the same definitions as in empresa.sql) and the clients' price margins.
-- Sales authorised at the seller's station by a user with enough authority,
-- with the report of what was authorised. c_estado: '0' not yet used, '1'
-- used by a saved document.
CREATE TABLE IF NOT EXISTS autorizaciones_ventas_ingresadas (
  n_autorizacion INT NOT NULL AUTO_INCREMENT,
  n_registro INT NOT NULL DEFAULT 0,
  fecha DATE NULL DEFAULT NULL,
  hora CHAR(5) NOT NULL DEFAULT '',
  usuario VARCHAR(15) NOT NULL DEFAULT '',
  t_docum CHAR(1) NOT NULL DEFAULT '',
  n_docum INT NOT NULL DEFAULT 0,
  rut CHAR(10) NOT NULL DEFAULT '',
  sucursal CHAR(2) NOT NULL DEFAULT '',
  detalle MEDIUMTEXT NOT NULL DEFAULT '',
  c_estado CHAR(1) NOT NULL DEFAULT '0',
  PRIMARY KEY (n_autorizacion),
  -- The document save: the unused authorisation of a document, deleted or
  -- marked used
  KEY idx_autorizaciones_ingresadas_registro (n_registro, c_estado),
  -- VER_AUTORIZACIONES: the authorisations of a date range
  KEY idx_autorizaciones_ingresadas_fecha (fecha),
  -- VER_AUTORIZACIONES: the authorisations of a document number
  KEY idx_autorizaciones_ingresadas_docum (n_docum)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Requests for authorisation sent to another station. A remote request points
-- at its pending document (n_registro); an on-line one carries the report and
-- the figures the approver needs. c_estado: '1' waiting, '2' approved, '3'
-- rejected; usuario_aprueba and f_decision tell who decided and when.
CREATE TABLE IF NOT EXISTS autorizaciones_ventas_solicitadas (
  n_solicitud INT NOT NULL AUTO_INCREMENT,
  n_registro INT NOT NULL DEFAULT 0,
  fecha DATE NULL DEFAULT NULL,
  hora CHAR(5) NOT NULL DEFAULT '',
  usuario VARCHAR(15) NOT NULL DEFAULT '',
  detalle MEDIUMTEXT NOT NULL DEFAULT '',
  detalle_margen MEDIUMTEXT NOT NULL DEFAULT '',
  asunto VARCHAR(40) NOT NULL DEFAULT '',
  c_estado CHAR(1) NOT NULL DEFAULT '1',
  fallas VARCHAR(8) NOT NULL DEFAULT '',
  nivel_condvta INT NOT NULL DEFAULT 0,
  falla_credito DECIMAL(15,0) NOT NULL DEFAULT 0,
  atraso_vencim INT NOT NULL DEFAULT 0,
  usuario_aprueba VARCHAR(15) NOT NULL DEFAULT '',
  f_decision DATETIME NULL DEFAULT NULL,
  PRIMARY KEY (n_solicitud),
  -- Document entry: whether a pending document has a request
  KEY idx_autorizaciones_solicitadas_registro (n_registro),
  -- Solicitudes pendientes: the waiting requests in arrival order
  KEY idx_autorizaciones_solicitadas_estado (c_estado, n_solicitud)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- The payment values of a document waiting for a remote authorisation, in
-- entry order (n_linea); loaded again when the document is reopened.
CREATE TABLE IF NOT EXISTS ctacte_pag_cli_temp (
  n_linea INT NOT NULL AUTO_INCREMENT,
  n_registro INT NOT NULL DEFAULT 0,
  t_valor CHAR(1) NOT NULL DEFAULT '',
  d_banco VARCHAR(15) NOT NULL DEFAULT '',
  n_cheque VARCHAR(12) NOT NULL DEFAULT '',
  f_cheque DATE NULL DEFAULT NULL,
  n_prepago INT NOT NULL DEFAULT 0,
  n_importe DECIMAL(15,0) NOT NULL DEFAULT 0,
  PRIMARY KEY (n_linea),
  -- Reopening a pending document: its values
  KEY idx_ctacte_pag_cli_temp_registro (n_registro)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

ALTER TABLE cliente ADD COLUMN IF NOT EXISTS margen_min DECIMAL(15,4) NULL DEFAULT NULL AFTER c_tipo_codigo,
  ADD COLUMN IF NOT EXISTS margen_max DECIMAL(15,4) NULL DEFAULT NULL AFTER margen_min;
