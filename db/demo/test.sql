-- Empresa de pruebas...: the issuer data of its documents and VAT book.
UPDATE paramet SET
  emisor_rut = '76543219-7', emisor_nombre = 'Empresa de pruebas...', emisor_giro = 'Empresa de pruebas',
  emisor_direccion = 'Av. Vicuña Mackenna 4860', emisor_comuna = 'San Joaquín', emisor_ciudad = 'Santiago',
  nombre_e = 'Empresa de pruebas...', giro_e = 'Empresa de pruebas', rut_e = '76543219-7',
  direcc_e = 'Av. Vicuña Mackenna 4860', comuna_e = 'San Joaquín';
