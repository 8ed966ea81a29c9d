-- Demo data loaded into every company database of the demo group; the
-- company's own file (db/demo/<database>.sql) follows with what differs.
-- The loader sets @carpeta_servidor to the folder where the database server
-- may write files (its secure_file_priv).

-- Company parameters: version stamp of this build, VAT 19%, counters, folders.
INSERT INTO paramet SET
  id = 1,
  version_sistema_ventas = '0306232218',
  clave_maestra = 'super123',
  i_v_a = 19,
  n_guia_e = 1200, n_factura_e = 5400, n_fac_exenta_e = 300, n_boleta_e = 15000,
  n_credito_e = 800, n_debito_e = 90, n_fact_exp = 40, n_cre_exp_e = 5, n_deb_exp_e = 2,
  n_boleta = 0, n_guia = 0, n_factura = 0, n_credito = 0, n_debito = 0,
  n_pedido = 1, n_pago_cli = 2500,
  l_control_folios = 1,
  alerta_tipo_folios = 'G,F,H,J,C,D',
  carpeta_doc_elect = 'dte',
  carpeta_doc_elect_2 = 'dte/copias',
  carpeta_xml_dte = 'dte/xml',
  carpeta_servidor_xml = @carpeta_servidor,
  emisor_actividad = '467400',
  desactivar_envios_mail = 1,
  enviar_mail_log = 0,
  cliente = 110, provee = 210, debiva = 215, descto = 410, ctaila = 216,
  cta_dif_traspaso = 118, cta_gastos_ventas = 520, cta_gastos_varios = 530,
  cta_otros_ingresos = 440, cta_gastos_menores = 540,
  comision_tarjeta_debito = 1, comision_tarjeta_credito = 2.5,
  margen_min = 10, margen_max = 60;

-- Users. demo has every right; vendedor a salesperson's; inactivo none.
-- Passwords are kept as md5 of their Windows-1252 bytes, as every station checks them.
INSERT INTO usuarios (usuario, nombre, mail, password_md5, l_activo, l_full_accesos,
                      max_credito_otorgable, nivel_condvta_otorgable, acc_plazo_vencido) VALUES
  ('demo', 'Usuario de demostración', 'demo@example.com', md5('demo1234'), 1, 1, -1, -1, 0),
  ('vendedor', 'Carolina Fuentes', 'vendedor@example.com', md5('vende123'), 1, 0, 2000000, 2, 30),
  ('inactivo', 'Usuario dado de baja', '', md5('inac1234'), 0, 0, 0, 0, 0);

-- Every access code of demo switched on: flags to true, warehouse lists to all warehouses.
SET SESSION group_concat_max_len = 65536;
SELECT GROUP_CONCAT(CONCAT(column_name, IF(data_type = 'tinyint', '=1', '=''1,2,3''')) SEPARATOR ', ')
  INTO @todos
  FROM information_schema.columns
 WHERE table_schema = DATABASE() AND table_name = 'usuarios' AND column_name LIKE 'acc\_%'
   AND data_type IN ('tinyint', 'varchar');
SET @sql = CONCAT('UPDATE usuarios SET ', @todos, ' WHERE usuario=''demo''');
PREPARE todos_los_accesos FROM @sql;
EXECUTE todos_los_accesos;
DEALLOCATE PREPARE todos_los_accesos;

UPDATE usuarios SET acc_sistema_ventas2 = 1, acc_ver_condvtas = 1, acc_add_ajustes_stk = '3'
 WHERE usuario = 'vendedor';
UPDATE usuarios SET acc_sistema_ventas2 = 1 WHERE usuario = 'inactivo';

-- Warehouses.
INSERT INTO bodegas (numero_bod, nombre_bod, l_activo, l_pedidos, l_vales, l_despacho_ventas) VALUES
  (1, 'Bodega Central', 1, 1, 1, 1),
  (2, 'Bodega Producción', 1, 0, 1, 0),
  (3, 'Sala de Ventas', 1, 1, 0, 1),
  (9, 'Bodega Antigua', 0, 0, 0, 0);

-- Classification tree: families, sub-families, sub-classifications.
INSERT INTO centro_costos (nfamilia, nsubfamilia, nsubsubfamilia, descripcion) VALUES
  (1, 0, 0, 'Limpieza'),
  (1, 1, 0, 'Detergentes'),
  (1, 1, 1, 'Detergentes líquidos'),
  (1, 1, 2, 'Detergentes en polvo'),
  (1, 2, 0, 'Desinfectantes'),
  (1, 2, 1, 'Cloro y derivados'),
  (2, 0, 0, 'Químicos industriales'),
  (2, 1, 0, 'Solventes'),
  (2, 1, 1, 'Solventes orgánicos'),
  (3, 0, 0, 'Envases'),
  (3, 1, 0, 'Bidones'),
  (3, 1, 1, 'Bidones plásticos');

-- Special taxes and the other coded lists.
INSERT INTO tablas (tipo_tabla, codi_tabla, codigo_tab, nombre_tab, valor_tab) VALUES
  ('Z', '1', 27, 'Impuesto bebidas analcohólicas', 10),
  ('Z', '2', 271, 'Impuesto bebidas azucaradas', 18),
  ('2', '1', 1, 'Pesos', 0),
  ('2', '2', 2, 'Dólar', 0),
  ('5', '1', 1, 'Ajuste por inventario', 0),
  ('5', '2', 2, 'Merma', 0);

-- Products: plain ones and one sold in three presentations (formulas).
INSERT INTO prodvtas (codi_prod, codi_form, desc_prod, desc_form, unid_med, moneda, cuenta,
                      cod_impuesto_esp, costo_cst, prec_vta, stock_min, stock_max, tipo_articulo,
                      l_activo, l_ctrl_stk, l_vigente, peso, cantidad) VALUES
  ('010101001', '', 'Detergente líquido concentrado 5 L', '', 'UN', 1, 310, 0, 4200, 6990, 20, 400, 'V', 1, 1, 1, 5.2, 1),
  ('010101002', '', 'Detergente líquido neutro 1 L', '', 'UN', 1, 310, 0, 950, 1590, 50, 900, 'V', 1, 1, 1, 1.05, 1),
  ('010102001', '', 'Detergente en polvo 25 kg', '', 'SC', 1, 310, 0, 18500, 27900, 5, 120, 'V', 1, 1, 1, 25, 1),
  ('010201001', '001', 'Cloro gel', 'Bidón 5 L', 'UN', 1, 310, 0, 2100, 3490, 30, 600, 'V', 1, 1, 1, 5.3, 1),
  ('010201001', '002', 'Cloro gel', 'Caja 12 x 1 L', 'CJ', 1, 310, 0, 5300, 8990, 10, 200, 'V', 1, 1, 1, 12.6, 12),
  ('010201001', '003', 'Cloro gel', 'Tambor 200 L', 'TB', 1, 310, 0, 71000, 109000, 1, 20, 'V', 1, 1, 0, 205, 1),
  ('020101001', '', 'Solvente desengrasante 20 L', '', 'BD', 1, 311, 0, 16800, 24500, 4, 80, 'A', 1, 1, 1, 18, 1),
  ('020101002', '', 'Alcohol isopropílico 1 L', '', 'UN', 1, 311, 1, 2900, 4990, 12, 300, 'V', 1, 0, 1, 0.8, 1),
  ('030101001', '', 'Bidón plástico 5 L con tapa', '', 'UN', 1, 312, 0, 380, 690, 100, 5000, 'A', 1, 1, 1, 0.2, 1),
  ('030101002', '', 'Bidón plástico 20 L descontinuado', '', 'UN', 1, 312, 0, 900, 1500, 0, 0, 'N', 0, 0, 1, 0.7, 1);

-- Purchase items; every product saved by the product form also has its row here.
INSERT INTO prodcmp (codi_prod, desc_prod, unid_med, cuenta, moneda, cod_impuesto_esp, prec_comp,
                     tipo_articulo, l_activo, l_ctrl_stk) VALUES
  ('010101001', 'Detergente líquido concentrado 5 L', 'UN', 310, 1, 0, '4200', 'V', 1, 1),
  ('010101002', 'Detergente líquido neutro 1 L', 'UN', 310, 1, 0, '950', 'V', 1, 1),
  ('010102001', 'Detergente en polvo 25 kg', 'SC', 310, 1, 0, '18500', 'V', 1, 1),
  ('010201001', 'Cloro gel', 'UN', 310, 1, 0, '2100', 'V', 1, 1),
  ('020101001', 'Solvente desengrasante 20 L', 'BD', 311, 1, 0, '16800', 'A', 1, 1),
  ('020101002', 'Alcohol isopropílico 1 L', 'UN', 311, 1, 1, '2900', 'V', 1, 0),
  ('030101001', 'Bidón plástico 5 L con tapa', 'UN', 312, 1, 0, '380', 'A', 1, 1),
  ('030101002', 'Bidón plástico 20 L descontinuado', 'UN', 312, 1, 0, '900', 'N', 0, 0),
  ('900000001', 'Hipoclorito de sodio 10% (granel, litro)', 'LT', 120, 1, 0, '310,5', 'C', 1, 1),
  ('900000002', 'Espesante para gel (kg)', 'KG', 120, 1, 0, '2450', 'C', 1, 1);

-- Formulas: components of the chlorine gel presentations per unit.
INSERT INTO formulas (prd_sale, tipo_prd, prd_buy, codi_form, consumo) VALUES
  ('010201001001', 'I', '900000001', '', 4.8),
  ('010201001001', 'I', '900000002', '', 0.05),
  ('010201001001', 'P', '030101001', '', 1),
  ('010201001002', 'I', '900000001', '', 11.5),
  ('010201001002', 'I', '900000002', '', 0.12),
  ('010201001003', 'I', '900000001', '', 192),
  ('010201001003', 'I', '900000002', '', 2);

-- Stock on hand.
INSERT INTO stock_bodegas (numero_bod, tipo_prd, codi_prod, codi_form, stock) VALUES
  (1, 'P', '010101001', '', 180), (3, 'P', '010101001', '', 24),
  (1, 'P', '010101002', '', 640), (3, 'P', '010101002', '', 60),
  (1, 'P', '010102001', '', 35),
  (1, 'P', '010201001', '001', 220), (3, 'P', '010201001', '001', 18),
  (1, 'P', '010201001', '002', 75),
  (1, 'P', '020101001', '', 22),
  (1, 'P', '030101001', '', 1500), (2, 'P', '030101001', '', 800),
  (2, 'I', '900000001', '', 4200.5), (2, 'I', '900000002', '', 96.25);

-- Salesmen.
INSERT INTO vendedor (c_vendedor, n_vendedor, l_activo) VALUES
  ('01', 'Carolina Fuentes', 1),
  ('02', 'Rodrigo Pizarro', 1),
  ('03', 'Marcela Soto', 1),
  ('09', 'Jaime Ortúzar (retirado)', 0);

-- Sales conditions: the level limits who may grant them.
INSERT INTO condvtas (c_condvta, c_descrip, n_dias, n_nivel, l_pago, l_docum, l_activo) VALUES
  ('001', 'Contado', 0, 1, 1, 0, 1),
  ('015', 'Crédito 15 días', 15, 2, 0, 0, 1),
  ('030', 'Crédito 30 días', 30, 2, 0, 0, 1),
  ('060', 'Cheque a 60 días', 60, 3, 1, 1, 1),
  ('090', 'Crédito 90 días', 90, 4, 0, 0, 1),
  ('099', 'Consignación (sin uso)', 120, 5, 0, 0, 0);

-- Clients and their branches; every RUT has a valid check digit.
INSERT INTO cliente (numero_cl, digito_cl, sucur_cl, rut_cl, nombre_cl, giro_cl, direcc_cl,
                     comuna_cl, ciudad_cl, fono_cl, fax_cl, email_cl, cta_cont, c_condvta,
                     lim_credit, n_nivel, c_vendedor, direcc_despacho, comuna_despacho,
                     ciudad_despacho, descuento, l_activo) VALUES
  ('76123456', '0', '00', '76123456-0', 'Comercial Andes Limitada', 'Distribuidora', 'Av. Matta 1250', 'Santiago', 'Santiago', '+56 2 2555 1200', 'Andes', 'compras@andes.example', 110, '030', 5000000, 2, '01', 'Av. Matta 1250', 'Santiago', 'Santiago', 0, 1),
  ('76123456', '0', '01', '76123456-0', 'Comercial Andes Limitada', 'Distribuidora', 'Camino a Melipilla 9800', 'Maipú', 'Santiago', '+56 2 2555 1300', 'Andes Maipú', 'maipu@andes.example', 110, '015', 1500000, 2, '01', 'Camino a Melipilla 9800', 'Maipú', 'Santiago', 0, 1),
  ('96543210', '8', '00', '96543210-8', 'Supermercados del Pacífico S.A.', 'Supermercados', 'Av. Libertad 45', 'Viña del Mar', 'Viña del Mar', '+56 32 268 0000', 'Pacífico', 'pagos@pacifico.example', 110, '060', 20000000, 3, '02', 'Bodega Central, Ruta 68 km 12', 'Casablanca', 'Valparaíso', 2.5, 1),
  ('77889900', '0', '00', '77889900-0', 'Limpiezas Ñuñoa SpA', 'Servicios de aseo', 'Irarrázaval 3020', 'Ñuñoa', 'Santiago', '+56 9 8765 4321', 'Limpiezas Ñuñoa', 'contacto@lnunoa.example', 110, '001', 0, 1, '03', 'Irarrázaval 3020', 'Ñuñoa', 'Santiago', 0, 1),
  ('78222333', 'K', '00', '78222333-K', 'Hotelera O''Higgins Ltda.', 'Hotelería', 'O''Higgins 640', 'Rancagua', 'Rancagua', '+56 72 222 3344', 'Hotel O''Higgins', 'admin@hotelohiggins.example', 110, '030', 3000000, 2, '02', 'O''Higgins 640', 'Rancagua', 'Rancagua', 0, 1),
  (' 5126663', '3', '00', ' 5126663-3', 'Juan Pérez González', 'Almacén', 'Los Aromos 12', 'Talca', 'Talca', '+56 71 221 0000', 'Almacén Don Juan', '', 110, '001', 0, 1, '01', 'Los Aromos 12', 'Talca', 'Talca', 0, 1),
  ('99500400', '3', '00', '99500400-3', 'Clínica Los Alerces S.A.', 'Salud', 'Av. Alemania 0540', 'Temuco', 'Temuco', '+56 45 291 1000', 'Clínica Alerces', 'abastecimiento@alerces.example', 110, '090', 12000000, 4, '02', 'Av. Alemania 0540', 'Temuco', 'Temuco', 5, 1),
  ('76000111', '2', '00', '76000111-2', 'Distribuidora Norte Grande (cerrada)', 'Distribuidora', 'Baquedano 200', 'Antofagasta', 'Antofagasta', '', 'Norte Grande', '', 110, '030', 0, 2, '09', '', '', '', 0, 0);

-- Suppliers.
INSERT INTO provee (codigo_pr, sucur_pr, nombre_pr, giro_pr, direcc_pr, comuna_pr, ciudad_pr,
                    cta_cont, l_activo) VALUES
  ('79800800-5', '00', 'Químicos del Sur S.A.', 'Fabricación de químicos', 'Av. Colón 3400', 'Talcahuano', 'Talcahuano', 210, 1),
  ('76300300-0', '00', 'Envases Plásticos Maipo Ltda.', 'Envases', 'Camino Lonquén 12000', 'Maipú', 'Santiago', 210, 1);

-- Dollar rate of the demo's first day.
INSERT INTO cambios (codigo_c, fecha_c, valor_c) VALUES (2, '2026-12-01', 941.52);

-- Folio ranges the tax service authorised, each holding the type's next folio,
-- and their alert settings.
INSERT INTO ctacte_sii_cli (usuario, momento, t_docum, f_timbraje, f_vencim, n_folio_ini,
                            n_folio_fin, observ, l_activo) VALUES
  ('demo', '2026-01-05 10:15:00', 'G', '2026-01-05', '2027-01-05', 1001, 2000, 'Resolución 2026-001', 1),
  ('demo', '2026-01-05 10:20:00', 'F', '2026-01-05', '2027-01-05', 5001, 6000, 'Resolución 2026-002', 1),
  ('demo', '2026-01-05 10:25:00', 'H', '2026-01-05', '2027-01-05', 1, 500, 'Resolución 2026-003', 1),
  ('demo', '2026-01-05 10:30:00', 'J', '2026-01-05', '2027-01-05', 10001, 20000, 'Resolución 2026-004', 1),
  ('demo', '2026-01-05 10:35:00', 'C', '2026-01-05', '2027-01-05', 501, 1000, 'Resolución 2026-005', 1),
  ('demo', '2026-01-05 10:40:00', 'D', '2026-01-05', '2027-01-05', 1, 200, 'Resolución 2026-006', 1);
INSERT INTO ctacte_sii_doc (t_docum, l_vencimiento, alerta_folios, alerta_dias) VALUES
  ('G', 1, 50, 15), ('F', 1, 50, 15), ('H', 1, 20, 15), ('J', 1, 500, 15), ('C', 1, 30, 15),
  ('D', 1, 10, 15);

-- Invoices of the month the demo is loaded in, in several states: confirmed
-- (one with its electronic file on the server, one with an authorisation
-- request), pending (the pending counter's first number) and annulled. Dates
-- count from the first of the month and never pass the loading day.
SET @mes = DATE_FORMAT(CURDATE(), '%Y-%m-01');
INSERT INTO ctacte_doc_cli (t_docum, c_subtipo, n_docum, rut, sucursal, f_emision, f_vencim, c_hora,
                            c_vendedor, c_moneda, n_cotiza, n_importe, n_neto_afecto, n_iva, p_iva,
                            c_cond_venta, c_orden_compra, c_usuario, c_estado, l_consaldo) VALUES
  ('F', '1', 5396, '96543210-8', '00', @mes, @mes + INTERVAL 60 DAY, '09:12:00', '02', '1', 1, 595000, 500000, 95000, 19, '060', 'OC-4410', 'demo', '2', 1),
  ('F', '1', 5397, '78222333-K', '00', LEAST(CURDATE(), @mes + INTERVAL 1 DAY), @mes + INTERVAL 31 DAY, '10:40:00', '02', '1', 1, 119000, 100000, 19000, 19, '030', '', 'demo', '2', 1),
  ('F', '4', 5398, '99500400-3', '00', LEAST(CURDATE(), @mes + INTERVAL 2 DAY), @mes + INTERVAL 92 DAY, '11:05:00', '02', '1', 1, 238000, 200000, 38000, 19, '090', 'OC-77', 'demo', '2', 1),
  ('F', '1', 5399, '77889900-0', '00', LEAST(CURDATE(), @mes + INTERVAL 3 DAY), LEAST(CURDATE(), @mes + INTERVAL 3 DAY), '12:30:00', '03', '1', 1, 59500, 50000, 9500, 19, '001', '', 'demo', '3', 0),
  ('F', '1', -1, '78222333-K', '00', LEAST(CURDATE(), @mes + INTERVAL 4 DAY), NULL, '16:45:00', '02', '1', 1, 0, 0, 0, 19, '030', '', 'demo', '1', 0);
INSERT INTO ctacte_itm_cli (n_interno, codi_prod, codi_form, bodega, cantidad, precio, l_afecto)
  SELECT d.n_registro, p.codi_prod, p.codi_form, 1, 10, d.n_neto_afecto / 10, 1
  FROM ctacte_doc_cli d JOIN (SELECT codi_prod, codi_form FROM prodvtas ORDER BY codi_prod, codi_form LIMIT 1) p
  WHERE d.t_docum = 'F' AND d.n_docum BETWEEN 5396 AND 5399;
INSERT INTO ctacte_xml_cli (t_docum, n_docum, xml, copiado) VALUES ('F', 5396, '', 1);
INSERT INTO autorizaciones_ventas_solicitadas (n_registro, fecha, hora, usuario, c_estado)
  SELECT n_registro, f_emision, '11:10', 'demo', '1' FROM ctacte_doc_cli WHERE t_docum = 'F' AND n_docum = 5398;
