-- Velmora Chile S.P.A.: the issuer data of its documents and VAT book.
UPDATE paramet SET
  emisor_rut = '76450450-K', emisor_nombre = 'Velmora Chile S.P.A.', emisor_giro = 'Fabricación de productos de limpieza',
  emisor_direccion = 'Los Conquistadores 1700', emisor_comuna = 'Providencia', emisor_ciudad = 'Santiago',
  nombre_e = 'Velmora Chile S.P.A.', giro_e = 'Fabricación de productos de limpieza', rut_e = '76450450-K',
  direcc_e = 'Los Conquistadores 1700', comuna_e = 'Providencia';
