-- Template of a company database: every company of the group has one built
-- from this file (the main firm adds principal.sql).
--
-- Every column has a default: the program writes rows naming only the columns
-- it knows, and the server runs in strict mode.

-- ---------------------------------------------------------------------------
-- Users, access log, company parameters
-- ---------------------------------------------------------------------------

-- Users of every system of the group: login, limits, images and one column per access code.
-- Plain access codes are flags; per-warehouse codes hold a comma-separated list of warehouse numbers.
CREATE TABLE usuarios (
  usuario VARCHAR(15) NOT NULL DEFAULT '',
  nombre VARCHAR(40) NOT NULL DEFAULT '',
  mail VARCHAR(50) NOT NULL DEFAULT '',
  passmail VARCHAR(50) NOT NULL DEFAULT '',
  password_md5 CHAR(32) NOT NULL DEFAULT '',
  l_activo TINYINT(1) NOT NULL DEFAULT 0,
  l_full_accesos TINYINT(1) NOT NULL DEFAULT 0,
  l_anular_mail TINYINT(1) NOT NULL DEFAULT 0,
  tipo_user_adquisiciones CHAR(1) NOT NULL DEFAULT '',
  -- Limits: -1 means no limit. Never TINYINT: that type reads back as a flag.
  max_credito_otorgable DECIMAL(15,0) NOT NULL DEFAULT 0,
  nivel_condvta_otorgable INT NOT NULL DEFAULT 0,
  acc_plazo_vencido INT NOT NULL DEFAULT 0,
  -- Sales authorisation and customer credit
  acc_autoriza_free_margen TINYINT(1) NOT NULL DEFAULT 0,
  acc_mod_nivel_condvta TINYINT(1) NOT NULL DEFAULT 0,
  acc_mod_credito_cliente TINYINT(1) NOT NULL DEFAULT 0,
  acc_activa_cliente TINYINT(1) NOT NULL DEFAULT 0,
  acc_autoriza_ventas TINYINT(1) NOT NULL DEFAULT 0,
  acc_mail_autoriza_ventas TINYINT(1) NOT NULL DEFAULT 0,
  acc_autoriza_creditos TINYINT(1) NOT NULL DEFAULT 0,
  acc_admin_usuarios TINYINT(1) NOT NULL DEFAULT 0,
  -- Photo and signature: the image base64-encoded twice
  imagen_usuario MEDIUMTEXT NOT NULL DEFAULT '',
  imagen_firma MEDIUMTEXT NOT NULL DEFAULT '',
  -- Entry to each system
  acc_sistema_abm TINYINT(1) NOT NULL DEFAULT 0,
  acc_sistema_vales TINYINT(1) NOT NULL DEFAULT 0,
  acc_sistema_marcajes3 TINYINT(1) NOT NULL DEFAULT 0,
  acc_sistema_adquisiciones TINYINT(1) NOT NULL DEFAULT 0,
  acc_sistema_ventas2 TINYINT(1) NOT NULL DEFAULT 0,
  acc_sistema_vales_off_line TINYINT(1) NOT NULL DEFAULT 0,
  acc_sistema_compras TINYINT(1) NOT NULL DEFAULT 0,
  -- Sales
  acc_ver_ctasctes TINYINT(1) NOT NULL DEFAULT 0,
  acc_ver_condvtas TINYINT(1) NOT NULL DEFAULT 0,
  acc_add_condvtas TINYINT(1) NOT NULL DEFAULT 0,
  acc_deb_cre_interno_ventas TINYINT(1) NOT NULL DEFAULT 0,
  -- Purchasing
  acc_ver_orden_compra TINYINT(1) NOT NULL DEFAULT 0,
  acc_add_orden_compra TINYINT(1) NOT NULL DEFAULT 0,
  acc_ver_fact_compra TINYINT(1) NOT NULL DEFAULT 0,
  acc_add_fact_compra TINYINT(1) NOT NULL DEFAULT 0,
  acc_ver_ctasctes_pro TINYINT(1) NOT NULL DEFAULT 0,
  acc_trans_cmp TINYINT(1) NOT NULL DEFAULT 0,
  acc_deb_cre_interno_compras TINYINT(1) NOT NULL DEFAULT 0,
  -- Products and purchase items
  acc_ver_productos TINYINT(1) NOT NULL DEFAULT 0,
  acc_add_productos TINYINT(1) NOT NULL DEFAULT 0,
  acc_ver_insumos TINYINT(1) NOT NULL DEFAULT 0,
  acc_add_insumos TINYINT(1) NOT NULL DEFAULT 0,
  acc_mail_nuevos_productos TINYINT(1) NOT NULL DEFAULT 0,
  -- Orders to production
  acc_ver_notas_pedidos TINYINT(1) NOT NULL DEFAULT 0,
  acc_add_notas_pedidos TINYINT(1) NOT NULL DEFAULT 0,
  acc_enviar_nota_pedido TINYINT(1) NOT NULL DEFAULT 0,
  acc_enviar_fechas_prod TINYINT(1) NOT NULL DEFAULT 0,
  acc_add_cambios_pedidos TINYINT(1) NOT NULL DEFAULT 0,
  acc_conf_cambios_pedidos TINYINT(1) NOT NULL DEFAULT 0,
  acc_del_cambios_pedidos TINYINT(1) NOT NULL DEFAULT 0,
  acc_conf_formulas_pedidos TINYINT(1) NOT NULL DEFAULT 0,
  acc_ventas_pedido_cumplido TINYINT(1) NOT NULL DEFAULT 0,
  acc_produc_pedido_cumplido TINYINT(1) NOT NULL DEFAULT 0,
  acc_conf_transf_no_asignadas TINYINT(1) NOT NULL DEFAULT 0,
  acc_mail_transfer_bod TINYINT(1) NOT NULL DEFAULT 0,
  acc_mail_aviso_transfer TINYINT(1) NOT NULL DEFAULT 0,
  acc_mail_cambios_pedidos TINYINT(1) NOT NULL DEFAULT 0,
  acc_mail_notas_pedidos TINYINT(1) NOT NULL DEFAULT 0,
  acc_mail_pedido_cumplido TINYINT(1) NOT NULL DEFAULT 0,
  acc_mail_fechas_produc TINYINT(1) NOT NULL DEFAULT 0,
  acc_mail_conf_formulas TINYINT(1) NOT NULL DEFAULT 0,
  acc_mail_asignaciones TINYINT(1) NOT NULL DEFAULT 0,
  -- Production vouchers
  acc_ver TINYINT(1) NOT NULL DEFAULT 0,
  acc_ingreso TINYINT(1) NOT NULL DEFAULT 0,
  acc_confirma TINYINT(1) NOT NULL DEFAULT 0,
  -- Transfers between warehouses (send and accept are per warehouse)
  acc_ver_transferencias TINYINT(1) NOT NULL DEFAULT 0,
  acc_add_transferencias VARCHAR(255) NOT NULL DEFAULT '',
  acc_conf_transferencias VARCHAR(255) NOT NULL DEFAULT '',
  -- Inventory counts
  acc_ver_toma_inventario TINYINT(1) NOT NULL DEFAULT 0,
  acc_add_toma_inventario TINYINT(1) NOT NULL DEFAULT 0,
  -- Stock adjustments (per warehouse)
  acc_add_ajustes_stk VARCHAR(255) NOT NULL DEFAULT '',
  acc_conf_mov_stock TINYINT(1) NOT NULL DEFAULT 0,
  -- Laboratory
  acc_ver_formulas TINYINT(1) NOT NULL DEFAULT 0,
  acc_edit_formulas TINYINT(1) NOT NULL DEFAULT 0,
  acc_mail_orden_de_produccion TINYINT(1) NOT NULL DEFAULT 0,
  acc_ver_ordenes_produccion TINYINT(1) NOT NULL DEFAULT 0,
  acc_add_ordenes_produccion TINYINT(1) NOT NULL DEFAULT 0,
  acc_ver_ensayos TINYINT(1) NOT NULL DEFAULT 0,
  acc_add_ensayos TINYINT(1) NOT NULL DEFAULT 0,
  acc_cfg_ensayos TINYINT(1) NOT NULL DEFAULT 0,
  acc_mod_ensayos TINYINT(1) NOT NULL DEFAULT 0,
  -- Production bonus calculation
  acc_ver_actividades TINYINT(1) NOT NULL DEFAULT 0,
  acc_add_actividades TINYINT(1) NOT NULL DEFAULT 0,
  acc_ver_puntajes TINYINT(1) NOT NULL DEFAULT 0,
  acc_add_puntajes TINYINT(1) NOT NULL DEFAULT 0,
  acc_ver_grupos_trabajo TINYINT(1) NOT NULL DEFAULT 0,
  acc_add_grupos_trabajo TINYINT(1) NOT NULL DEFAULT 0,
  acc_ver_grados_dificultad TINYINT(1) NOT NULL DEFAULT 0,
  acc_add_grados_dificultad TINYINT(1) NOT NULL DEFAULT 0,
  -- Purchase item costs
  acc_ver_costos TINYINT(1) NOT NULL DEFAULT 0,
  acc_ver_monedas TINYINT(1) NOT NULL DEFAULT 0,
  acc_cost_ins TINYINT(1) NOT NULL DEFAULT 0,
  acc_modif_costo_insumo TINYINT(1) NOT NULL DEFAULT 0,
  acc_add_monedas TINYINT(1) NOT NULL DEFAULT 0,
  acc_calcular_costos TINYINT(1) NOT NULL DEFAULT 0,
  -- Product coding tables
  acc_ver_tablas_codificacion TINYINT(1) NOT NULL DEFAULT 0,
  acc_add_tablas_codificacion TINYINT(1) NOT NULL DEFAULT 0,
  -- Production programmes
  acc_ver_programas_produccion TINYINT(1) NOT NULL DEFAULT 0,
  acc_add_programas_produccion TINYINT(1) NOT NULL DEFAULT 0,
  -- Time clock
  acc_config_marcajes TINYINT(1) NOT NULL DEFAULT 0,
  acc_add_manual_marcajes TINYINT(1) NOT NULL DEFAULT 0,
  acc_del_reloj_marcajes TINYINT(1) NOT NULL DEFAULT 0,
  acc_add_asignaciones_marcajes TINYINT(1) NOT NULL DEFAULT 0,
  acc_autoasignaciones_marcajes TINYINT(1) NOT NULL DEFAULT 0,
  -- Expense renditions
  acc_crea_rendiciones TINYINT(1) NOT NULL DEFAULT 0,
  acc_autoriza_rendiciones TINYINT(1) NOT NULL DEFAULT 0,
  acc_ver_rendiciones TINYINT(1) NOT NULL DEFAULT 0,
  acc_paga_rendiciones TINYINT(1) NOT NULL DEFAULT 0,
  PRIMARY KEY (usuario),
  -- ABM_USUARIOS: list ordered by name and search by name prefix
  KEY idx_usuarios_nombre (nombre)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Log of logins to the systems; the server stamps each row.
CREATE TABLE accesos (
  id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  usuario VARCHAR(15) NOT NULL DEFAULT '',
  acceso VARCHAR(20) NOT NULL DEFAULT '',
  accion VARCHAR(50) NOT NULL DEFAULT '',
  horario DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  -- BIENVENIDA: the user's last accesses, newest first
  KEY idx_accesos_usuario_horario (usuario, horario)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Catalogue of access codes: the name shown in the permission editor and a switch that turns
-- the code off for every user.
CREATE TABLE nombre_accesos (
  cod_acceso VARCHAR(64) NOT NULL DEFAULT '',
  des_acceso VARCHAR(50) NOT NULL DEFAULT '',
  l_activo TINYINT(1) NOT NULL DEFAULT 0,
  PRIMARY KEY (cod_acceso)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Company settings, one row: document counters, folders, issuer data, mail switches, accounts,
-- VAT and margins, the supervisor password and the program version in force.
CREATE TABLE paramet (
  id TINYINT NOT NULL DEFAULT 1 PRIMARY KEY,
  version_sistema_ventas VARCHAR(20) NOT NULL DEFAULT '',
  clave_maestra VARCHAR(64) NOT NULL DEFAULT '',
  -- Last number used per electronic and paper document type
  n_guia_e INT NOT NULL DEFAULT 0,
  n_factura_e INT NOT NULL DEFAULT 0,
  n_fac_exenta_e INT NOT NULL DEFAULT 0,
  n_boleta_e INT NOT NULL DEFAULT 0,
  n_credito_e INT NOT NULL DEFAULT 0,
  n_debito_e INT NOT NULL DEFAULT 0,
  n_fact_exp INT NOT NULL DEFAULT 0,
  n_cre_exp_e INT NOT NULL DEFAULT 0,
  n_deb_exp_e INT NOT NULL DEFAULT 0,
  n_boleta INT NOT NULL DEFAULT 0,
  -- Number reservation works on its own counters for these four types
  n_guia INT NOT NULL DEFAULT 0,
  n_factura INT NOT NULL DEFAULT 0,
  n_credito INT NOT NULL DEFAULT 0,
  n_debito INT NOT NULL DEFAULT 0,
  -- Pending documents are numbered -1, -2, ... from this counter
  n_pedido INT NOT NULL DEFAULT 0,
  n_pago_cli INT NOT NULL DEFAULT 0,
  -- Issue date of the last document per type
  f_ult_gui DATE NULL DEFAULT NULL,
  f_ult_fac DATE NULL DEFAULT NULL,
  f_ult_bol DATE NULL DEFAULT NULL,
  f_ult_cre DATE NULL DEFAULT NULL,
  f_ult_deb DATE NULL DEFAULT NULL,
  f_ult_exp DATE NULL DEFAULT NULL,
  num_fac_manual TINYINT(1) NOT NULL DEFAULT 0,
  i_v_a DECIMAL(15,4) NOT NULL DEFAULT 0,
  -- Folio control
  l_control_folios TINYINT(1) NOT NULL DEFAULT 0,
  alerta_tipo_folios VARCHAR(30) NOT NULL DEFAULT '',
  mail_alerta_folios VARCHAR(255) NOT NULL DEFAULT '',
  -- Electronic document folders (local, reprints, XML, and the database server's own)
  carpeta_doc_elect VARCHAR(255) NOT NULL DEFAULT '',
  carpeta_doc_elect_2 VARCHAR(255) NOT NULL DEFAULT '',
  carpeta_xml_dte VARCHAR(255) NOT NULL DEFAULT '',
  carpeta_servidor_xml VARCHAR(255) NOT NULL DEFAULT '',
  -- Issuer of the electronic documents, sized to the tax service's fields
  emisor_rut CHAR(10) NOT NULL DEFAULT '',
  emisor_nombre VARCHAR(100) NOT NULL DEFAULT '',
  emisor_giro VARCHAR(80) NOT NULL DEFAULT '',
  emisor_actividad CHAR(6) NOT NULL DEFAULT '',
  emisor_direccion VARCHAR(70) NOT NULL DEFAULT '',
  emisor_comuna VARCHAR(20) NOT NULL DEFAULT '',
  emisor_ciudad VARCHAR(20) NOT NULL DEFAULT '',
  -- Company heading of the sales VAT book
  nombre_e VARCHAR(60) NOT NULL DEFAULT '',
  giro_e VARCHAR(60) NOT NULL DEFAULT '',
  rut_e CHAR(10) NOT NULL DEFAULT '',
  direcc_e VARCHAR(40) NOT NULL DEFAULT '',
  comuna_e VARCHAR(30) NOT NULL DEFAULT '',
  -- Mail
  desactivar_envios_mail TINYINT(1) NOT NULL DEFAULT 0,
  enviar_mail_log TINYINT(1) NOT NULL DEFAULT 0,
  mail_log VARCHAR(100) NOT NULL DEFAULT '',
  mail_alteracion_cuentas VARCHAR(255) NOT NULL DEFAULT '',
  -- Accounting accounts; 0 means not configured
  cliente INT NOT NULL DEFAULT 0,
  provee INT NOT NULL DEFAULT 0,
  debiva INT NOT NULL DEFAULT 0,
  descto INT NOT NULL DEFAULT 0,
  ctaila INT NOT NULL DEFAULT 0,
  cta_dif_traspaso INT NOT NULL DEFAULT 0,
  cta_gastos_ventas INT NOT NULL DEFAULT 0,
  cta_gastos_varios INT NOT NULL DEFAULT 0,
  cta_otros_ingresos INT NOT NULL DEFAULT 0,
  cta_gastos_menores INT NOT NULL DEFAULT 0,
  -- Card commissions and the default price margins, in percent
  comision_tarjeta_debito DECIMAL(15,4) NOT NULL DEFAULT 0,
  comision_tarjeta_credito DECIMAL(15,4) NOT NULL DEFAULT 0,
  margen_min DECIMAL(15,4) NOT NULL DEFAULT 0,
  margen_max DECIMAL(15,4) NOT NULL DEFAULT 0,
  -- Bearer token of the expense-report service; empty when not in use
  token_rindegastos VARCHAR(255) NOT NULL DEFAULT '',
  -- The table holds exactly one row
  CONSTRAINT paramet_una_fila CHECK (id = 1)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- ---------------------------------------------------------------------------
-- Sales documents, current accounts, pending transfers, exchange rates
-- ---------------------------------------------------------------------------


-- Client current account: every sales document (guides, invoices, receipts,
-- notes, export documents) and every ledger movement of a client (payments,
-- cheques, internal credits and debits, guide-invoicing links).
CREATE TABLE ctacte_doc_cli (
  n_registro INT NOT NULL AUTO_INCREMENT,
  t_docum CHAR(1) NOT NULL DEFAULT '',
  c_subtipo CHAR(1) NOT NULL DEFAULT '',
  n_docum INT NOT NULL DEFAULT 0,
  rut CHAR(10) NOT NULL DEFAULT '',
  sucursal CHAR(2) NOT NULL DEFAULT '',
  f_emision DATE NULL DEFAULT NULL,
  f_vencim DATE NULL DEFAULT NULL,
  c_hora TIME NULL DEFAULT NULL,
  c_vendedor CHAR(2) NOT NULL DEFAULT '',
  c_moneda CHAR(1) NOT NULL DEFAULT '',
  n_cotiza DECIMAL(15,4) NOT NULL DEFAULT 0,
  n_importe DECIMAL(15,0) NOT NULL DEFAULT 0,
  n_neto_afecto DECIMAL(15,0) NOT NULL DEFAULT 0,
  n_neto_exento DECIMAL(15,0) NOT NULL DEFAULT 0,
  n_neto_impuesto_1 DECIMAL(15,0) NOT NULL DEFAULT 0,
  n_neto_impuesto_2 DECIMAL(15,0) NOT NULL DEFAULT 0,
  n_iva DECIMAL(15,0) NOT NULL DEFAULT 0,
  p_iva DECIMAL(5,2) NOT NULL DEFAULT 0,
  tot_impuesto_esp_1 DECIMAL(15,0) NOT NULL DEFAULT 0,
  tot_impuesto_esp_2 DECIMAL(15,0) NOT NULL DEFAULT 0,
  tot_impuesto_esp_3 DECIMAL(15,0) NOT NULL DEFAULT 0,
  tot_impuesto_esp_4 DECIMAL(15,0) NOT NULL DEFAULT 0,
  c_bodega CHAR(3) NOT NULL DEFAULT '',
  c_bodega_destino CHAR(3) NOT NULL DEFAULT '',
  c_cond_venta CHAR(3) NOT NULL DEFAULT '',
  c_orden_compra VARCHAR(15) NOT NULL DEFAULT '',
  f_orden_compra DATE NULL DEFAULT NULL,
  c_usuario VARCHAR(15) NOT NULL DEFAULT '',
  c_estado CHAR(1) NOT NULL DEFAULT '',
  l_consaldo TINYINT(1) NOT NULL DEFAULT 0,
  l_afecta_stock TINYINT(1) NOT NULL DEFAULT 0,
  n_guias_asociadas TEXT NOT NULL DEFAULT '',
  l_centralizado TINYINT(1) NOT NULL DEFAULT 0,
  PRIMARY KEY (n_registro),
  -- SaldoDocum, existeDocum, AnularDocum, RegistrarConSaldo: one document of a
  -- client by its four keys
  KEY idx_ctacte_doc_cli_documento (rut, sucursal, t_docum, n_docum),
  -- SaldoRUT, FechaPrimerVencim, IngresarPago: open confirmed documents of a
  -- client in due-date order
  KEY idx_ctacte_doc_cli_abiertos (rut, sucursal, c_estado, l_consaldo, f_vencim),
  -- EDITDOCUM, LIBERARGUIA, centralisation mark, next Y/Z/+/- number: a
  -- document found by type and number alone
  KEY idx_ctacte_doc_cli_numero (t_docum, n_docum),
  -- CARGA_DOCUM, ABM_PAGOS, VAT book: documents of a type in a date range
  KEY idx_ctacte_doc_cli_emision (t_docum, f_emision),
  -- ReorganizaCtaCte of a year: the documents of every type issued in a month
  KEY idx_ctacte_doc_cli_fecha (f_emision)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Product lines of a sales document; n_interno is the document's n_registro.
CREATE TABLE ctacte_itm_cli (
  n_registro INT NOT NULL AUTO_INCREMENT,
  n_interno INT NOT NULL DEFAULT 0,
  codi_prod CHAR(9) NOT NULL DEFAULT '',
  codi_form CHAR(3) NOT NULL DEFAULT '',
  bodega INT NOT NULL DEFAULT 0,
  cantidad DECIMAL(15,2) NOT NULL DEFAULT 0,
  precio DECIMAL(15,2) NOT NULL DEFAULT 0,
  descuento DECIMAL(5,2) NOT NULL DEFAULT 0,
  l_afecto TINYINT(1) NOT NULL DEFAULT 0,
  n_cuenta INT NOT NULL DEFAULT 0,
  n_registro_orden INT NOT NULL DEFAULT 0,
  n_registro_pedido INT NOT NULL DEFAULT 0,
  entregado DECIMAL(15,2) NOT NULL DEFAULT 0,
  PRIMARY KEY (n_registro),
  -- BROWS_ITEM, line rewrite and delete on save: the lines of one document
  KEY idx_ctacte_itm_cli_documento (n_interno),
  -- VERHISTORIAL, pending-order window: the document lines that deliver an
  -- order item
  KEY idx_ctacte_itm_cli_orden (n_registro_orden)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Text of the electronic-document XML of each sales document, and whether it
-- has already been written as a file on the database server.
CREATE TABLE ctacte_xml_cli (
  t_docum CHAR(1) NOT NULL DEFAULT '',
  n_docum INT NOT NULL DEFAULT 0,
  xml MEDIUMTEXT NOT NULL DEFAULT '',
  copiado TINYINT(1) NOT NULL DEFAULT 0,
  PRIMARY KEY (t_docum, n_docum)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Folio ranges the tax service authorised, one row per registration. Annulling
-- a registration clears l_activo; the row stays.
CREATE TABLE ctacte_sii_cli (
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
CREATE TABLE ctacte_sii_doc (
  t_docum CHAR(1) NOT NULL DEFAULT '',
  l_vencimiento TINYINT(1) NOT NULL DEFAULT 0,
  alerta_folios INT NOT NULL DEFAULT 0,
  alerta_dias INT NOT NULL DEFAULT 0,
  mail_ultima_alerta DATE NULL DEFAULT NULL,
  PRIMARY KEY (t_docum)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- The folio log: one row (id 1) whose text every folio annulment extends.
CREATE TABLE ctacte_sii_log (
  id TINYINT NOT NULL DEFAULT 1,
  log MEDIUMTEXT NOT NULL DEFAULT '',
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Memo shown when a sales document is opened; maintained outside this program.
CREATE TABLE observ_docum (
  t_docum CHAR(1) NOT NULL DEFAULT '',
  n_docum INT NOT NULL DEFAULT 0,
  observ TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (t_docum, n_docum)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Provider current account: purchase documents and payments of each provider.
CREATE TABLE ctacte_doc_pro (
  n_registro INT NOT NULL AUTO_INCREMENT,
  rut CHAR(10) NOT NULL DEFAULT '',
  sucursal CHAR(2) NOT NULL DEFAULT '',
  t_docum CHAR(1) NOT NULL DEFAULT '',
  c_subtipo CHAR(1) NOT NULL DEFAULT '',
  n_docum INT NOT NULL DEFAULT 0,
  f_emision DATE NULL DEFAULT NULL,
  f_vencim DATE NULL DEFAULT NULL,
  c_hora TIME NULL DEFAULT NULL,
  c_vendedor CHAR(2) NOT NULL DEFAULT '',
  c_moneda CHAR(1) NOT NULL DEFAULT '',
  n_cotiza DECIMAL(15,4) NOT NULL DEFAULT 0,
  n_importe DECIMAL(15,0) NOT NULL DEFAULT 0,
  n_neto_afecto DECIMAL(15,0) NOT NULL DEFAULT 0,
  n_neto_exento DECIMAL(15,0) NOT NULL DEFAULT 0,
  n_neto_impuesto_1 DECIMAL(15,0) NOT NULL DEFAULT 0,
  n_neto_impuesto_2 DECIMAL(15,0) NOT NULL DEFAULT 0,
  n_iva DECIMAL(15,0) NOT NULL DEFAULT 0,
  p_iva DECIMAL(5,2) NOT NULL DEFAULT 0,
  c_bodega CHAR(3) NOT NULL DEFAULT '',
  c_cond_venta CHAR(3) NOT NULL DEFAULT '',
  c_orden_compra VARCHAR(15) NOT NULL DEFAULT '',
  c_usuario VARCHAR(15) NOT NULL DEFAULT '',
  c_estado CHAR(1) NOT NULL DEFAULT '',
  l_consaldo TINYINT(1) NOT NULL DEFAULT 0,
  PRIMARY KEY (n_registro),
  -- SaldoDocum, existeDocum, AnularDocum, RegistrarConSaldo: one document of a
  -- provider by its four keys (numbers repeat across providers)
  KEY idx_ctacte_doc_pro_documento (rut, sucursal, t_docum, n_docum),
  -- SaldoRUT, FechaPrimerVencim, IngresarPago: open confirmed documents of a
  -- provider in due-date order
  KEY idx_ctacte_doc_pro_abiertos (rut, sucursal, c_estado, l_consaldo, f_vencim),
  -- MenuDesAplicarDocum: highest number of the difference and internal
  -- credit/debit types
  KEY idx_ctacte_doc_pro_numero (t_docum, n_docum),
  -- ReorganizaCtaCte of a year: the documents of every type issued in a month
  KEY idx_ctacte_doc_pro_fecha (f_emision)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Applications of the client account: an amount of a credit document (t_docum,
-- n_docum) that settles a debit document (t_docum_rel, n_docum_rel).
CREATE TABLE ctacte_apl_cli (
  n_registro INT NOT NULL AUTO_INCREMENT,
  rut CHAR(10) NOT NULL DEFAULT '',
  sucursal CHAR(2) NOT NULL DEFAULT '',
  f_emision DATE NULL DEFAULT NULL,
  t_docum CHAR(1) NOT NULL DEFAULT '',
  n_docum INT NOT NULL DEFAULT 0,
  t_docum_rel CHAR(1) NOT NULL DEFAULT '',
  n_docum_rel INT NOT NULL DEFAULT 0,
  n_importe DECIMAL(15,0) NOT NULL DEFAULT 0,
  usuario VARCHAR(15) NOT NULL DEFAULT '',
  l_contable TINYINT(1) NOT NULL DEFAULT 0,
  PRIMARY KEY (n_registro),
  -- SaldoDocum of a credit document, DSPCONTA and GRILLAPAGOS: applications
  -- made by a paying document (type and number lead because several screens
  -- match on them alone)
  KEY idx_ctacte_apl_cli_credito (t_docum, n_docum, rut, sucursal),
  -- SaldoDocum of a debit document, LIBERARGUIA, DSPCONTA: applications
  -- received by a paid document
  KEY idx_ctacte_apl_cli_debito (t_docum_rel, n_docum_rel, rut, sucursal)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Applications of the provider account, same layout as the client side.
CREATE TABLE ctacte_apl_pro (
  n_registro INT NOT NULL AUTO_INCREMENT,
  rut CHAR(10) NOT NULL DEFAULT '',
  sucursal CHAR(2) NOT NULL DEFAULT '',
  f_emision DATE NULL DEFAULT NULL,
  t_docum CHAR(1) NOT NULL DEFAULT '',
  n_docum INT NOT NULL DEFAULT 0,
  t_docum_rel CHAR(1) NOT NULL DEFAULT '',
  n_docum_rel INT NOT NULL DEFAULT 0,
  n_importe DECIMAL(15,0) NOT NULL DEFAULT 0,
  usuario VARCHAR(15) NOT NULL DEFAULT '',
  PRIMARY KEY (n_registro),
  -- SaldoDocum of a credit document: applications made by a paying document
  KEY idx_ctacte_apl_pro_credito (t_docum, n_docum, rut, sucursal),
  -- SaldoDocum of a debit document: applications received by a paid document
  KEY idx_ctacte_apl_pro_debito (t_docum_rel, n_docum_rel, rut, sucursal)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Sales authorised at the seller's station by a user with enough authority,
-- with the report of what was authorised. c_estado: '0' not yet used, '1'
-- used by a saved document.
CREATE TABLE autorizaciones_ventas_ingresadas (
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
CREATE TABLE autorizaciones_ventas_solicitadas (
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
CREATE TABLE ctacte_pag_cli_temp (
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

-- The value (cash, cheque, deposit, card, compensation) behind each client
-- payment document 'P', keyed by the payment number.
CREATE TABLE ctacte_pag_cli (
  n_docum INT NOT NULL DEFAULT 0,
  t_valor CHAR(1) NOT NULL DEFAULT '',
  d_banco VARCHAR(15) NOT NULL DEFAULT '',
  n_cheque VARCHAR(12) NOT NULL DEFAULT '',
  f_cheque DATE NULL DEFAULT NULL,
  c_estado_valor CHAR(1) NOT NULL DEFAULT '',
  n_num_deposito INT NOT NULL DEFAULT 0,
  c_ban_deposito CHAR(5) NOT NULL DEFAULT '',
  PRIMARY KEY (n_docum)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- The value behind each provider payment document 'P', keyed by its number.
CREATE TABLE ctacte_pag_pro (
  n_docum INT NOT NULL DEFAULT 0,
  t_valor CHAR(1) NOT NULL DEFAULT '',
  d_banco VARCHAR(35) NOT NULL DEFAULT '',
  n_cheque VARCHAR(12) NOT NULL DEFAULT '',
  f_cheque DATE NULL DEFAULT NULL,
  c_estado_valor CHAR(1) NOT NULL DEFAULT '',
  PRIMARY KEY (n_docum)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Compensations: an amount of a client invoice settled against an invoice of
-- the same RUT as provider; lowers the balance of both documents.
CREATE TABLE ctacte_compensacion (
  n_registro INT NOT NULL AUTO_INCREMENT,
  rut CHAR(10) NOT NULL DEFAULT '',
  sucursal CHAR(2) NOT NULL DEFAULT '',
  t_docum_cli CHAR(1) NOT NULL DEFAULT '',
  n_docum_cli INT NOT NULL DEFAULT 0,
  t_docum_pro CHAR(1) NOT NULL DEFAULT '',
  n_docum_pro INT NOT NULL DEFAULT 0,
  n_monto DECIMAL(15,0) NOT NULL DEFAULT 0,
  momento DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  l_contabilizado TINYINT(1) NOT NULL DEFAULT 0,
  usuario VARCHAR(15) NOT NULL DEFAULT '',
  PRIMARY KEY (n_registro),
  -- SaldoDocum and MenuDesAplicarDocum: compensations of a client document
  -- (the RUT prefix also serves the provider-side lookup)
  KEY idx_ctacte_compensacion_cliente (rut, sucursal, t_docum_cli, n_docum_cli),
  -- SaldoDocum of a provider document: the provider side matches by RUT alone
  KEY idx_ctacte_compensacion_proveedor (rut, t_docum_pro, n_docum_pro)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Header of a stock transfer between warehouses; c_estado '1' = pending.
CREATE TABLE trfbodc (
  n_transfer INT NOT NULL DEFAULT 0,
  c_estado CHAR(1) NOT NULL DEFAULT '',
  PRIMARY KEY (n_transfer)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Products of a stock transfer between warehouses.
CREATE TABLE trfbodi (
  id INT NOT NULL AUTO_INCREMENT,
  n_transfer INT NOT NULL DEFAULT 0,
  tipo_prd CHAR(1) NOT NULL DEFAULT '',
  codi_prod CHAR(9) NOT NULL DEFAULT '',
  codi_form CHAR(3) NOT NULL DEFAULT '',
  PRIMARY KEY (id),
  -- EXISTEN_TRANSF_PEND: pending transfers of a product (and formula)
  KEY idx_trfbodi_producto (tipo_prd, codi_prod, codi_form)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Exchange rate of a currency in pesos per day; the newest row of a currency
-- is its current rate.
CREATE TABLE cambios (
  codigo_c INT NOT NULL DEFAULT 0,
  fecha_c DATE NOT NULL DEFAULT (CURRENT_DATE),
  valor_c DECIMAL(15,4) NOT NULL DEFAULT 0,
  PRIMARY KEY (codigo_c, fecha_c)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- ---------------------------------------------------------------------------
-- Master files and stock
-- ---------------------------------------------------------------------------


-- Products sold; one row per product code and formula (presentation) code,
-- the formula empty for plain products.
CREATE TABLE prodvtas (
  codi_prod CHAR(9) NOT NULL DEFAULT '',
  codi_form CHAR(3) NOT NULL DEFAULT '',
  desc_prod VARCHAR(50) NOT NULL DEFAULT '',
  desc_form VARCHAR(50) NOT NULL DEFAULT '',
  unid_med CHAR(3) NOT NULL DEFAULT '',
  moneda INT NOT NULL DEFAULT 0,
  cuenta INT NOT NULL DEFAULT 0,
  cod_impuesto_esp INT NOT NULL DEFAULT 0,
  costo_cst DECIMAL(15,4) NOT NULL DEFAULT 0,
  prec_vta DECIMAL(15,4) NOT NULL DEFAULT 0,
  stock_min DECIMAL(15,4) NOT NULL DEFAULT 0,
  stock_max DECIMAL(15,4) NOT NULL DEFAULT 0,
  tipo_articulo CHAR(1) NOT NULL DEFAULT '',
  l_activo TINYINT(1) NOT NULL DEFAULT 0,
  l_ctrl_stk TINYINT(1) NOT NULL DEFAULT 0,
  ignorar_impuesto_vta TINYINT(1) NOT NULL DEFAULT 0,
  ignorar_impuesto_cpa TINYINT(1) NOT NULL DEFAULT 0,
  l_vigente TINYINT(1) NOT NULL DEFAULT 0,
  peso DECIMAL(15,4) NOT NULL DEFAULT 0,
  cantidad DECIMAL(15,4) NOT NULL DEFAULT 0,
  codi_form_rel CHAR(3) NOT NULL DEFAULT '',
  observ VARCHAR(255) NOT NULL DEFAULT '',
  cost01 DECIMAL(15,4) NOT NULL DEFAULT 0,
  cost02 DECIMAL(15,4) NOT NULL DEFAULT 0,
  cost03 DECIMAL(15,4) NOT NULL DEFAULT 0,
  cost04 DECIMAL(15,4) NOT NULL DEFAULT 0,
  cost05 DECIMAL(15,4) NOT NULL DEFAULT 0,
  cost06 DECIMAL(15,4) NOT NULL DEFAULT 0,
  cost07 DECIMAL(15,4) NOT NULL DEFAULT 0,
  cost08 DECIMAL(15,4) NOT NULL DEFAULT 0,
  cost09 DECIMAL(15,4) NOT NULL DEFAULT 0,
  cost10 DECIMAL(15,4) NOT NULL DEFAULT 0,
  cost11 DECIMAL(15,4) NOT NULL DEFAULT 0,
  cost12 DECIMAL(15,4) NOT NULL DEFAULT 0,
  -- The primary key also serves the product list of a classification prefix
  -- in code order and the highest sequence under a six-digit prefix when a
  -- product is added (GRABARPRODUCTO).
  PRIMARY KEY (codi_prod, codi_form),
  -- WIN_HELP_PRODUCTOS: active products read in description order, at most
  -- 1000 rows
  KEY idx_prodvtas_descripcion (desc_prod)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- The last sequence given under each six-digit classification prefix of
-- prodvtas (kept in the same database). A new product locks its prefix's row
-- (select ... for update) for the whole save, so stations adding products to
-- one classification at once are served one after the other, each with the
-- next number.
CREATE TABLE prodvtas_secuencia (
  prefijo CHAR(6) NOT NULL,
  ultimo INT NOT NULL DEFAULT 0,
  PRIMARY KEY (prefijo)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Purchase items (supplies); the product form keeps one row here under the
-- same code as the product. The purchase price is kept as the text of the
-- number, a comma possibly standing for the decimal point.
CREATE TABLE prodcmp (
  codi_prod CHAR(9) NOT NULL DEFAULT '',
  desc_prod VARCHAR(50) NOT NULL DEFAULT '',
  unid_med CHAR(3) NOT NULL DEFAULT '',
  cuenta INT NOT NULL DEFAULT 0,
  moneda INT NOT NULL DEFAULT 0,
  cod_impuesto_esp INT NOT NULL DEFAULT 0,
  prec_comp VARCHAR(20) NOT NULL DEFAULT '',
  tipo_articulo CHAR(1) NOT NULL DEFAULT '',
  l_activo TINYINT(1) NOT NULL DEFAULT 0,
  l_ctrl_stk TINYINT(1) NOT NULL DEFAULT 0,
  ignorar_impuesto_vta TINYINT(1) NOT NULL DEFAULT 0,
  ignorar_impuesto_cpa TINYINT(1) NOT NULL DEFAULT 0,
  PRIMARY KEY (codi_prod),
  -- WIN_HELP_INSUMOS: active purchase items read in description order, at
  -- most 1000 rows
  KEY idx_prodcmp_descripcion (desc_prod)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Three-level product classification (family, sub-family,
-- sub-classification); the three numbers, two digits each, start every
-- product code. Lower levels are 0 on the rows of the upper levels.
CREATE TABLE centro_costos (
  nfamilia INT NOT NULL DEFAULT 0,
  nsubfamilia INT NOT NULL DEFAULT 0,
  nsubsubfamilia INT NOT NULL DEFAULT 0,
  descripcion VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (nfamilia, nsubfamilia, nsubsubfamilia)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Warehouses of the company.
CREATE TABLE bodegas (
  numero_bod INT NOT NULL DEFAULT 0,
  nombre_bod VARCHAR(40) NOT NULL DEFAULT '',
  l_activo TINYINT(1) NOT NULL DEFAULT 0,
  l_pedidos TINYINT(1) NOT NULL DEFAULT 0,
  l_vales TINYINT(1) NOT NULL DEFAULT 0,
  l_despacho_ventas TINYINT(1) NOT NULL DEFAULT 0,
  PRIMARY KEY (numero_bod)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Running stock per warehouse, kind ("P" product, "I" purchase item),
-- product and formula (empty for purchase items). The primary key is the
-- one unique key the stock helpers rely on to add a quantity to the row or
-- create it.
CREATE TABLE stock_bodegas (
  numero_bod INT NOT NULL DEFAULT 0,
  tipo_prd CHAR(1) NOT NULL DEFAULT '',
  codi_prod CHAR(9) NOT NULL DEFAULT '',
  codi_form CHAR(3) NOT NULL DEFAULT '',
  stock DECIMAL(15,4) NOT NULL DEFAULT 0,
  PRIMARY KEY (numero_bod, tipo_prd, codi_prod, codi_form),
  -- BUSCARPRODUCTOS, WIN_HELP_PRODUCTOS, BUSCARPEDIDOS: stock of a product
  -- (and formula) over every warehouse
  KEY idx_stock_bodegas_producto (tipo_prd, codi_prod, codi_form)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Stock journal: one row per movement of a product or purchase item in a
-- warehouse, the quantity signed (negative leaves the warehouse).
CREATE TABLE mov_stock (
  id INT NOT NULL AUTO_INCREMENT,
  tipo_doc CHAR(1) NOT NULL DEFAULT '',
  nume_doc INT NOT NULL DEFAULT 0,
  fecha_doc DATE NULL DEFAULT NULL,
  fecha_hora_real DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  rut_doc CHAR(10) NOT NULL DEFAULT '',
  sucursal CHAR(2) NOT NULL DEFAULT '',
  tipo_prd CHAR(1) NOT NULL DEFAULT '',
  codi_prod CHAR(9) NOT NULL DEFAULT '',
  codi_form CHAR(3) NOT NULL DEFAULT '',
  cantidad DECIMAL(15,4) NOT NULL DEFAULT 0,
  numero_bod INT NOT NULL DEFAULT 0,
  bodega_rel INT NOT NULL DEFAULT 0,
  l_anular TINYINT(1) NOT NULL DEFAULT 0,
  usuario VARCHAR(15) NOT NULL DEFAULT '',
  observ VARCHAR(300) NOT NULL DEFAULT '',
  -- The sales document (ctacte_doc_cli.n_registro) whose confirmation or
  -- annulment wrote the row; NULL for every other movement and for rows
  -- written before documents were recorded here
  n_interno INT NULL DEFAULT NULL,
  PRIMARY KEY (id),
  -- RELLENAMOVSTOCK: opening balance and movements of one item in a date
  -- range
  KEY idx_mov_stock_producto (tipo_prd, codi_prod, codi_form, fecha_doc),
  -- Annulment of a sales document: the movements its confirmation wrote
  KEY idx_mov_stock_documento (tipo_doc, nume_doc),
  -- Annulment of a sales document: the movements written under its id
  KEY idx_mov_stock_interno (n_interno)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Coded lists, one list per tipo_tabla: "Z" special taxes (the first
-- character of codi_tabla is the product's tax slot), "5" stock movement
-- types, "2" currencies.
CREATE TABLE tablas (
  tipo_tabla CHAR(1) NOT NULL DEFAULT '',
  codi_tabla CHAR(10) NOT NULL DEFAULT '',
  codigo_tab INT NOT NULL DEFAULT 0,
  nombre_tab VARCHAR(40) NOT NULL DEFAULT '',
  valor_tab DECIMAL(15,4) NOT NULL DEFAULT 0,
  PRIMARY KEY (tipo_tabla, codi_tabla)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Clients, one row per RUT and branch. The RUT number is right-aligned in
-- 8 characters; rut_cl repeats number-digit for the joins and is filled
-- after each save where it is still NULL, so it must stay nullable.
CREATE TABLE cliente (
  numero_cl CHAR(8) NOT NULL DEFAULT '',
  digito_cl CHAR(1) NOT NULL DEFAULT '',
  sucur_cl CHAR(2) NOT NULL DEFAULT '',
  rut_cl CHAR(10) NULL DEFAULT NULL,
  nombre_cl VARCHAR(40) NOT NULL DEFAULT '',
  giro_cl VARCHAR(20) NOT NULL DEFAULT '',
  direcc_cl VARCHAR(40) NOT NULL DEFAULT '',
  comuna_cl VARCHAR(20) NOT NULL DEFAULT '',
  ciudad_cl VARCHAR(20) NOT NULL DEFAULT '',
  fono_cl VARCHAR(20) NOT NULL DEFAULT '',
  fax_cl VARCHAR(20) NOT NULL DEFAULT '',
  email_cl VARCHAR(30) NOT NULL DEFAULT '',
  cta_cont INT NOT NULL DEFAULT 0,
  c_condvta CHAR(3) NOT NULL DEFAULT '',
  lim_credit DECIMAL(15,0) NOT NULL DEFAULT 0,
  n_nivel INT NOT NULL DEFAULT 0,
  c_vendedor CHAR(2) NOT NULL DEFAULT '',
  direcc_despacho VARCHAR(60) NOT NULL DEFAULT '',
  comuna_despacho VARCHAR(20) NOT NULL DEFAULT '',
  ciudad_despacho VARCHAR(20) NOT NULL DEFAULT '',
  descuento DECIMAL(5,2) NOT NULL DEFAULT 0,
  l_activo TINYINT(1) NOT NULL DEFAULT 0,
  l_numitem TINYINT(1) NOT NULL DEFAULT 0,
  l_xml_numitem TINYINT(1) NOT NULL DEFAULT 0,
  l_cod_productos TINYINT(1) NOT NULL DEFAULT 0,
  c_tipo_codigo VARCHAR(10) NOT NULL DEFAULT '',
  -- Price margins (percent) the branch's sales must keep; NULL takes those of paramet
  margen_min DECIMAL(15,4) NULL DEFAULT NULL,
  margen_max DECIMAL(15,4) NULL DEFAULT NULL,
  -- The primary key also serves DATOS_CLIENTE, EXISTE_CLIENTE and
  -- CUMPLECONDVTA with an empty branch (first branch of the RUT).
  PRIMARY KEY (numero_cl, digito_cl, sucur_cl),
  -- Ledger, stock journal, guides, balances window and GRABARGUIA: client
  -- branch found by its 10-character RUT
  KEY idx_cliente_rut (rut_cl, sucur_cl),
  -- ABM_CLIENTES: first clients by name and name-prefix search; client
  -- look-ups and balances listed in name order
  KEY idx_cliente_nombre (nombre_cl)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Salesmen.
CREATE TABLE vendedor (
  c_vendedor CHAR(2) NOT NULL DEFAULT '',
  n_vendedor VARCHAR(30) NOT NULL DEFAULT '',
  l_activo TINYINT(1) NOT NULL DEFAULT 0,
  PRIMARY KEY (c_vendedor),
  -- AYUDAVENDEDOR and the salesman combos: salesmen in name order
  KEY idx_vendedor_nombre (n_vendedor)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- A client's own code for one of our products, printed on its electronic
-- documents instead of ours.
CREATE TABLE cliente_codi_prd (
  rut CHAR(10) NOT NULL DEFAULT '',
  cod_produc_sis CHAR(9) NOT NULL DEFAULT '',
  cod_produc_cli VARCHAR(35) NOT NULL DEFAULT '',
  -- Product first: GENDTE_XML compares the trimmed RUT, so only the product
  -- code can lead the search.
  PRIMARY KEY (cod_produc_sis, rut)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Sales conditions (payment terms); the level limits which clients and
-- users may use each one.
CREATE TABLE condvtas (
  c_condvta CHAR(3) NOT NULL DEFAULT '',
  c_descrip VARCHAR(40) NOT NULL DEFAULT '',
  n_dias INT NOT NULL DEFAULT 0,
  n_nivel INT NOT NULL DEFAULT 0,
  l_pago TINYINT(1) NOT NULL DEFAULT 0,
  l_docum TINYINT(1) NOT NULL DEFAULT 0,
  l_activo TINYINT(1) NOT NULL DEFAULT 0,
  PRIMARY KEY (c_condvta),
  -- AYUDACONDVTA and the condition combos: active conditions in level order
  KEY idx_condvtas_nivel (n_nivel)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Suppliers, one row per RUT (right-aligned in 10 characters) and branch.
CREATE TABLE provee (
  codigo_pr CHAR(10) NOT NULL DEFAULT '',
  sucur_pr CHAR(2) NOT NULL DEFAULT '',
  nombre_pr VARCHAR(50) NOT NULL DEFAULT '',
  giro_pr VARCHAR(40) NOT NULL DEFAULT '',
  direcc_pr VARCHAR(60) NOT NULL DEFAULT '',
  comuna_pr VARCHAR(20) NOT NULL DEFAULT '',
  ciudad_pr VARCHAR(20) NOT NULL DEFAULT '',
  cta_cont INT NOT NULL DEFAULT 0,
  l_activo TINYINT(1) NOT NULL DEFAULT 0,
  -- The primary key also serves EXISTE_PROVEE, NOMBRE_PROVEEDOR and the
  -- supplier joins of guides and the stock journal, all by RUT alone.
  PRIMARY KEY (codigo_pr, sucur_pr),
  -- WIN_HELP_PROVEE: active suppliers read in name order, at most 1000 rows
  KEY idx_provee_nombre (nombre_pr)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Bills of materials: the components of a product and formula (prd_sale is
-- the product code followed directly by its formula code), each a purchase
-- item ("I") or another product ("P") with its consumption per unit.
CREATE TABLE formulas (
  id INT NOT NULL AUTO_INCREMENT,
  prd_sale CHAR(12) NOT NULL DEFAULT '',
  tipo_prd CHAR(1) NOT NULL DEFAULT '',
  prd_buy CHAR(9) NOT NULL DEFAULT '',
  codi_form CHAR(3) NOT NULL DEFAULT '',
  consumo DECIMAL(15,6) NOT NULL DEFAULT 0,
  PRIMARY KEY (id),
  -- INSUMOS_PRODUCCION, CALCULOCOSTOACTUALPRODUCTO, VERCOSTOFORMULA: the
  -- components of one product and formula
  KEY idx_formulas_producto (prd_sale)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- ---------------------------------------------------------------------------
-- Catalogue of access codes, shown by the permission editor
-- ---------------------------------------------------------------------------

INSERT INTO nombre_accesos (cod_acceso, des_acceso, l_activo) VALUES
  ('acc_sistema_abm', 'Permite ingresar al sistema ABM', 1),
  ('acc_sistema_vales', 'Permite ingresar al sistema de Vales', 1),
  ('acc_sistema_marcajes3', 'Permite ingresar al sistema Reloj-Control', 1),
  ('acc_sistema_adquisiciones', 'Permite ingresar al sistema Adquisiciones', 1),
  ('acc_sistema_ventas2', 'Permite ingresar al sistema Ventas', 1),
  ('acc_sistema_vales_off_line', 'Permite ingresar al sistema de Vales off-line', 1),
  ('acc_sistema_compras', 'Permite ingresar al sistema Compras', 1),
  ('l_full_accesos', 'Acceso total a todas las opciones', 1),
  ('l_anular_mail', 'No recibir mails del sistema', 1),
  ('acc_ver_ctasctes', 'Ver cuentas corrientes de clientes', 1),
  ('acc_ver_condvtas', 'Ver condiciones de venta', 1),
  ('acc_add_condvtas', 'Agregar/modificar condiciones de venta', 1),
  ('acc_deb_cre_interno_ventas', 'Débito/crédito interno ctas.ctes. clientes', 1),
  ('acc_mod_nivel_condvta', 'Cambiar nivel Cond.Vtas. a clientes', 1),
  ('acc_mod_credito_cliente', 'Cambiar Crédito disponible de clientes', 1),
  ('acc_activa_cliente', 'Permite activar/Desactivar clientes', 1),
  ('acc_autoriza_ventas', 'Permite autorizar ventas', 1),
  ('acc_mail_autoriza_ventas', 'Recibir mail de ventas autorizadas', 1),
  ('acc_autoriza_free_margen', 'Autorizar ventas fuera de margen', 1),
  ('acc_autoriza_creditos', 'Autorizar N.Crédito y recibir mail de anulaciones', 1),
  ('acc_admin_usuarios', 'Permite Administración de usuarios', 1),
  ('acc_ver_orden_compra', 'Ver órdenes de compra', 1),
  ('acc_add_orden_compra', 'Ingresar órdenes de compra', 1),
  ('acc_ver_fact_compra', 'Ver facturas de compra', 1),
  ('acc_add_fact_compra', 'Ingresar facturas de compra', 1),
  ('acc_ver_ctasctes_pro', 'Ver cuentas corrientes de proveedores', 1),
  ('acc_trans_cmp', 'Traspaso de compras a contabilidad', 1),
  ('acc_deb_cre_interno_compras', 'Débito/crédito interno ctas.ctes. proveedores', 1),
  ('acc_ver_productos', 'Ver archivo de productos', 1),
  ('acc_add_productos', 'Agregar/modificar productos', 1),
  ('acc_ver_insumos', 'Ver archivo de insumos', 1),
  ('acc_add_insumos', 'Agregar/modificar insumos', 1),
  ('acc_mail_nuevos_productos', 'Recibir mail de productos nuevos', 1),
  ('acc_ver_notas_pedidos', 'Ver notas de pedido', 1),
  ('acc_add_notas_pedidos', 'Ingresar notas de pedido', 1),
  ('acc_enviar_nota_pedido', 'Enviar notas de pedido', 1),
  ('acc_enviar_fechas_prod', 'Enviar fechas de producción', 1),
  ('acc_add_cambios_pedidos', 'Ingresar cambios a pedidos', 1),
  ('acc_conf_cambios_pedidos', 'Confirmar cambios a pedidos', 1),
  ('acc_del_cambios_pedidos', 'Eliminar cambios a pedidos', 1),
  ('acc_conf_formulas_pedidos', 'Confirmar fórmulas de pedidos', 1),
  ('acc_ventas_pedido_cumplido', 'Dar pedido por cumplido (ventas)', 1),
  ('acc_produc_pedido_cumplido', 'Dar pedido por cumplido (producción)', 1),
  ('acc_conf_transf_no_asignadas', 'Confirmar transferencias no asignadas', 1),
  ('acc_mail_transfer_bod', 'Recibir mail de transferencias entre bodegas', 1),
  ('acc_mail_aviso_transfer', 'Recibir mail de aviso de transferencias', 1),
  ('acc_mail_cambios_pedidos', 'Recibir mail de cambios a pedidos', 1),
  ('acc_mail_notas_pedidos', 'Recibir mail de nuevas notas de pedido', 1),
  ('acc_mail_pedido_cumplido', 'Recibir mail de pedidos cumplidos', 1),
  ('acc_mail_fechas_produc', 'Recibir mail de fechas de producción', 1),
  ('acc_mail_conf_formulas', 'Recibir mail de confirmación de fórmulas', 1),
  ('acc_mail_asignaciones', 'Recibir mail de asignaciones de pedidos', 1),
  ('acc_ver', 'Ver vales de producción', 1),
  ('acc_ingreso', 'Ingresar vales de producción', 1),
  ('acc_confirma', 'Confirmar vales de producción', 1),
  ('acc_ver_transferencias', 'Ver transferencias entre bodegas', 1),
  ('acc_add_transferencias', 'Enviar transferencias desde bodega', 1),
  ('acc_conf_transferencias', 'Recibir transferencias en bodega', 1),
  ('acc_ver_toma_inventario', 'Ver toma de inventario', 1),
  ('acc_add_toma_inventario', 'Ingresar toma de inventario', 1),
  ('acc_add_ajustes_stk', 'Ajustar stock de bodega', 1),
  ('acc_conf_mov_stock', 'Confirmar movimientos de stock', 1),
  ('acc_ver_formulas', 'Ver fórmulas', 1),
  ('acc_edit_formulas', 'Modificar fórmulas', 1),
  ('acc_mail_orden_de_produccion', 'Recibir mail de órdenes de producción', 1),
  ('acc_ver_ordenes_produccion', 'Ver órdenes de producción', 1),
  ('acc_add_ordenes_produccion', 'Ingresar órdenes de producción', 1),
  ('acc_ver_ensayos', 'Ver ensayos de laboratorio', 1),
  ('acc_add_ensayos', 'Ingresar ensayos de laboratorio', 1),
  ('acc_cfg_ensayos', 'Configurar ensayos de laboratorio', 1),
  ('acc_mod_ensayos', 'Modificar ensayos de laboratorio', 1),
  ('acc_ver_actividades', 'Ver actividades', 1),
  ('acc_add_actividades', 'Agregar/modificar actividades', 1),
  ('acc_ver_puntajes', 'Ver puntajes', 1),
  ('acc_add_puntajes', 'Agregar/modificar puntajes', 1),
  ('acc_ver_grupos_trabajo', 'Ver grupos de trabajo', 1),
  ('acc_add_grupos_trabajo', 'Agregar/modificar grupos de trabajo', 1),
  ('acc_ver_grados_dificultad', 'Ver grados de dificultad', 1),
  ('acc_add_grados_dificultad', 'Agregar/modificar grados de dificultad', 1),
  ('acc_ver_costos', 'Ver costos', 1),
  ('acc_ver_monedas', 'Ver monedas', 1),
  ('acc_cost_ins', 'Costos de insumos', 1),
  ('acc_modif_costo_insumo', 'Modificar costo de insumos', 1),
  ('acc_add_monedas', 'Agregar/modificar monedas', 1),
  ('acc_calcular_costos', 'Calcular costos de productos', 1),
  ('acc_ver_tablas_codificacion', 'Ver tablas de codificación de productos', 1),
  ('acc_add_tablas_codificacion', 'Modificar tablas de codificación de productos', 1),
  ('acc_ver_programas_produccion', 'Ver programas de producción', 1),
  ('acc_add_programas_produccion', 'Ingresar programas de producción', 1),
  ('acc_config_marcajes', 'Configurar reloj-control', 1),
  ('acc_add_manual_marcajes', 'Ingresar marcajes manuales', 1),
  ('acc_del_reloj_marcajes', 'Eliminar marcajes del reloj', 1),
  ('acc_add_asignaciones_marcajes', 'Ingresar asignaciones de marcajes', 1),
  ('acc_autoasignaciones_marcajes', 'Autoasignación de marcajes', 1),
  ('acc_crea_rendiciones', 'Crear rendiciones de gastos', 1),
  ('acc_autoriza_rendiciones', 'Autorizar rendiciones de gastos', 1),
  ('acc_ver_rendiciones', 'Ver todas las rendiciones de gastos', 1),
  ('acc_paga_rendiciones', 'Pagar rendiciones de gastos', 1);
