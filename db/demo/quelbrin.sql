-- Quelbrin Chile S.A.: the issuer data of its documents and VAT book.
UPDATE paramet SET
  emisor_rut = '96900100-4', emisor_nombre = 'Quelbrin Chile S.A.', emisor_giro = 'Importación de químicos',
  emisor_direccion = 'Av. Américo Vespucio 1501', emisor_comuna = 'Cerrillos', emisor_ciudad = 'Santiago',
  nombre_e = 'Quelbrin Chile S.A.', giro_e = 'Importación de químicos', rut_e = '96900100-4',
  direcc_e = 'Av. Américo Vespucio 1501', comuna_e = 'Cerrillos';
