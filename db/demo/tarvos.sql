-- Tarvos Ltda.: the issuer data of its documents and VAT book.
UPDATE paramet SET
  emisor_rut = '76543219-7', emisor_nombre = 'Tarvos Ltda.', emisor_giro = 'Distribución de artículos de aseo',
  emisor_direccion = 'Av. Vicuña Mackenna 4860', emisor_comuna = 'San Joaquín', emisor_ciudad = 'Santiago',
  nombre_e = 'Tarvos Ltda.', giro_e = 'Distribución de artículos de aseo', rut_e = '76543219-7',
  direcc_e = 'Av. Vicuña Mackenna 4860', comuna_e = 'San Joaquín';

-- Bank accounts of the group live in the main firm's database.
INSERT INTO bancos (cod_empresa, codigo_ban, nombre_ban, cuenta_con, moneda_nacional, activo) VALUES
  ('007', 'BCH', 'Banco de Chile cta. cte. 001-22334-05', '111', 1, 1),
  ('007', 'BST', 'Banco Santander cta. cte. 6655443', '112', 1, 1),
  ('007', 'BUS', 'Banco de Chile cuenta en dólares', '113', 0, 1),
  ('333', 'BCI', 'Banco BCI cta. cte. 10203040', '111', 1, 1),
  ('555', 'BES', 'BancoEstado cta. cte. 2900112', '111', 1, 1),
  ('555', 'ITA', 'Banco Itaú (cerrada)', '112', 1, 0);
